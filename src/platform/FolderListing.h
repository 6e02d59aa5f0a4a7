#pragma once

#include "names/NameCodec.h"
#include "platform/SysError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace tolvane {

// One entry of a folder. Its name lies in the listing's block of names (FolderListing::bytes
// and name give it): the entry holds only where, so a copy of it points at nothing.
struct FolderEntry {
    qsizetype at = 0; // where its name starts in FolderListing::names
    qsizetype size = 0;
    bool isFolder = false; // a folder, or a link to one
    bool isFile = false;   // a regular file, or a link to one
};

// Which folder a listing came from, so that later work can make sure it acts on that one.
// Device and inode number alone do not tell: a folder removed and made again at the same
// path can get the very number of the old one (ext4 gives a freed number out again at once).
// So the folder's birth time is kept where the file system keeps one (statx STATX_BTIME:
// ext4 with its usual 256-byte inodes, xfs, btrfs, tmpfs), else its inode generation
// (FS_IOC_GETVERSION: ext4 with 128-byte inodes, which keep no birth time), which a new
// inode never shares with the one that had its number before. Where neither is known (FAT,
// exFAT and most FUSE file systems, network file systems) a folder made again that gets
// the same device and inode number is taken for the listed one; FUSE file systems give
// numbers of their own that they do not give out again while mounted.
struct FolderIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long born = 0; // nanoseconds since the epoch, when bornKnown
    bool bornKnown = false;
    unsigned int generation = 0; // when generationKnown
    bool generationKnown = false;

    bool operator==(const FolderIdentity &) const = default;
};

// The identity of the folder open at fd (a path handle will do).
FolderIdentity folderIdentity(int fd);

// Whether now, the identity of a folder as it is, is the folder listed: the same device and
// inode, and the same birth time or generation where the listing knew one. Where it knew one
// and it cannot be read now, the folder is not taken for the listed one.
bool isListedFolder(const FolderIdentity &listed, const FolderIdentity &now);

struct FolderListing {
    std::vector<FolderEntry> entries; // every entry but "." and "..", in the folder's own order
    QByteArray names; // all their names in one block, each followed by a NUL
    FolderIdentity identity;
    SysError error;

    // An entry's name exactly as the folder holds it, a NUL after it (it goes to system calls
    // as it is); good while this listing lives.
    QByteArrayView bytes(const FolderEntry &entry) const { return {names.constData() + entry.at, entry.size}; }
    // The name as text: decoded on each call, as most entries of a big folder are never shown.
    QString name(const FolderEntry &entry) const { return decodeFileName(bytes(entry)); }
};

// Reads a folder with getdents64 (no Qt directory classes: they are several times slower).
// Hidden (dot) entries are included; callers decide. atDriveRoot: see errorFromErrno.
FolderListing listFolder(const QString &path, bool atDriveRoot = false);

// Checks that a folder can be opened for reading; the error as listFolder would report it.
SysError checkFolder(const QString &path, bool atDriveRoot = false);

// Checks that path names a folder (or a link to one), without opening it.
SysError checkIsFolder(const QString &path);

} // namespace tolvane
