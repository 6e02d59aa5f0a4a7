#include "main_window/FolderCache.h"

#include "names/NameCodec.h"

#include <sys/stat.h>
#include <sys/vfs.h>

namespace tolvane {

namespace {

// Longer than the coarsest file system clock tick in use (10 ms at 100 Hz).
constexpr long long kSettleNanoseconds = 50'000'000;
// A listing this young stands for the folder as well as a new one would: reading it again
// at once (the reload that follows a rename pass) could only show the same moment.
constexpr long long kFreshNanoseconds = 20'000'000;

// File systems whose folder times are kept to the nanosecond and change on every entry
// added, removed or renamed. On others (FAT keeps two-second times; network file systems
// cache attributes) an unchanged time proves nothing, and the folder is always read again.
bool keepsFineTimes(const QString &path)
{
    struct statfs fs {};
    if (::statfs(encodeFileName(path).constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // f2fs
    case 0x2FC12FC1: // zfs
    case 0xCA451A4E: // bcachefs
        return true;
    default:
        return false;
    }
}

long long monotonicNow()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

long long nanoseconds(const timespec &t)
{
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

} // namespace

FolderCache &FolderCache::instance()
{
    static FolderCache cache;
    return cache;
}

bool FolderCache::Stamp::operator==(const Stamp &other) const
{
    return device == other.device && inode == other.inode
        && nanoseconds(modified) == nanoseconds(other.modified)
        && nanoseconds(changed) == nanoseconds(other.changed);
}

bool FolderCache::stampOf(const QString &path, Stamp *stamp)
{
    struct stat st {};
    if (::stat(encodeFileName(path).constData(), &st) != 0)
        return false;
    stamp->device = st.st_dev;
    stamp->inode = st.st_ino;
    stamp->modified = st.st_mtim;
    stamp->changed = st.st_ctim;
    return true;
}

std::shared_ptr<const FolderListing> FolderCache::listing(const QString &path, bool atDriveRoot,
                                                          SysError *error, bool forceRead)
{
    Stamp stamp;
    const bool stamped = stampOf(path, &stamp);
    if (!forceRead && stamped && m_listing && path == m_path && stamp == m_stamp
        && (m_settled || monotonicNow() - m_readAt < kFreshNanoseconds))
        return m_listing;

    timespec started {};
    clock_gettime(CLOCK_REALTIME, &started);
    auto fresh = std::make_shared<FolderListing>(listFolder(path, atDriveRoot));
    if (fresh->error) {
        *error = fresh->error;
        clear();
        return nullptr;
    }
    m_path = path;
    m_stamp = stamp;
    m_listing = std::move(fresh);
    const long long lastChange = std::max(nanoseconds(stamp.modified), nanoseconds(stamp.changed));
    m_settled = stamped && nanoseconds(started) - lastChange > kSettleNanoseconds && keepsFineTimes(path);
    m_readAt = monotonicNow();
    return m_listing;
}

void FolderCache::clear()
{
    m_path.clear();
    m_listing.reset();
    m_settled = false;
}

} // namespace tolvane
