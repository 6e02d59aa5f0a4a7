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
struct FolderIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;

    bool operator==(const FolderIdentity &) const = default;
};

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
