/*
 * Reads a folder's stamp with statx, tells from statfs whether its file system keeps fine folder
 * times, and reads the monotonic and wall clocks, all in nanoseconds, for the folder cache's
 * checks.
 */
#include "platform/FolderStamp.h"

#include "names/NameCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

#include <ctime>

namespace tolvane {

namespace {

long long nanoseconds(const timespec &t)
{
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

long long nanoseconds(const statx_timestamp &t)
{
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

long long clockNanoseconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return nanoseconds(now);
}

} // namespace

std::optional<FolderStamp> folderStamp(const QString &path)
{
    struct statx st {};
    if (::statx(AT_FDCWD, encodeFileName(path).constData(), 0,
                STATX_INO | STATX_MTIME | STATX_CTIME | STATX_BTIME, &st) != 0)
        return std::nullopt;
    // Where statx gives no birth time, born is 0, so two stamps of such a folder differ only in
    // device, inode and times.
    return FolderStamp{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino,
                       nanoseconds(st.stx_mtime), nanoseconds(st.stx_ctime),
                       (st.stx_mask & STATX_BTIME) ? nanoseconds(st.stx_btime) : 0};
}

bool keepsFineFolderTimes(const QString &path)
{
    struct statfs fs {};
    if (::statfs(encodeFileName(path).constData(), &fs) != 0)
        return false;
    // Only the file system types listed count; any other type, or a path statfs cannot read, gives
    // false, and a cached listing is then kept only while it is fresh.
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

long long monotonicNanoseconds()
{
    return clockNanoseconds(CLOCK_MONOTONIC);
}

long long wallClockNanoseconds()
{
    return clockNanoseconds(CLOCK_REALTIME);
}

} // namespace tolvane
