#pragma once

#include <QString>

#include <optional>

namespace tolvane {

// What tells one state of a folder from another: which folder it is (its birth time, where
// the file system keeps one, tells a folder made again with the same inode number), and the
// times of its last change of entries (modification) and of its inode (change), in
// nanoseconds.
struct FolderStamp {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long modified = 0;
    long long changed = 0;
    long long born = 0; // 0 where the file system keeps no birth time

    bool operator==(const FolderStamp &) const = default;
};

// The folder's stamp now; nothing when it cannot be read.
std::optional<FolderStamp> folderStamp(const QString &path);

// Whether the file system holding path keeps folder times to the nanosecond and changes
// them on every entry added, removed or renamed (ext4, xfs, btrfs, tmpfs...). On others
// (FAT keeps two-second times; network file systems cache attributes) an unchanged time
// proves nothing.
bool keepsFineFolderTimes(const QString &path);

// The monotonic clock and the wall clock (the one file times are taken from), in nanoseconds.
long long monotonicNanoseconds();
long long wallClockNanoseconds();

} // namespace tolvane
