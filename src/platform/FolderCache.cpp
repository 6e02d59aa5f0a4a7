#include "platform/FolderCache.h"

#include <algorithm>
#include <system_error>

namespace tolvane {

FolderCacheSystem FolderCacheSystem::platform()
{
    return {folderStamp, keepsFineFolderTimes, monotonicNanoseconds, wallClockNanoseconds,
            [](const QString &path, bool atDriveRoot) { return listFolder(path, atDriveRoot); }};
}

FolderCache::FolderCache(FolderCacheSystem system) : m_system(std::move(system)) {}

FolderCache &FolderCache::instance()
{
    static FolderCache cache;
    return cache;
}

FolderCache::Reading FolderCache::read(const QString &path, bool atDriveRoot,
                                       std::optional<FolderStamp> stamp) const
{
    Reading reading;
    reading.path = path;
    reading.stamp = stamp;
    const long long started = m_system.wallClockNow();
    reading.listing = std::make_shared<FolderListing>(m_system.list(path, atDriveRoot));
    reading.settled = reading.stamp
        && started - std::max(reading.stamp->modified, reading.stamp->changed) > kSettleNanoseconds
        && m_system.keepsFineTimes(path);
    reading.readAt = m_system.monotonicNow();
    return reading;
}

void FolderCache::keep(Reading reading)
{
    m_path = std::move(reading.path);
    m_stamp = reading.stamp;
    m_settled = reading.settled;
    m_readAt = reading.readAt;
    m_listing = std::move(reading.listing);
}

std::shared_ptr<const FolderListing> FolderCache::listing(const QString &path, bool atDriveRoot,
                                                          SysError *error, bool forceRead)
{
    // A reading made ahead is taken up as the cached listing, then checked as one; one that
    // failed, or of another folder, is dropped (a failure is reported by reading again).
    if (m_prefetch.valid()) {
        try {
            Reading ahead = m_prefetch.get();
            if (ahead.path == path && !ahead.listing->error)
                keep(std::move(ahead));
        } catch (...) {
            // Read again below.
        }
    }
    const std::optional<FolderStamp> stamp = m_system.stamp(path);
    if (!forceRead && stamp && m_listing && path == m_path && stamp == m_stamp
        && (m_settled || m_system.monotonicNow() - m_readAt < kFreshNanoseconds))
        return m_listing;

    Reading fresh = read(path, atDriveRoot, stamp);
    if (fresh.listing->error) {
        *error = fresh.listing->error;
        clear();
        return nullptr;
    }
    keep(std::move(fresh));
    return m_listing;
}

void FolderCache::prefetch(const QString &path)
{
    // Whatever was asked ahead before is taken up or dropped by the next listing(); a second
    // reading ahead waits for the first.
    if (m_prefetch.valid())
        m_prefetch.wait();
    try {
        m_prefetch = std::async(std::launch::async, [this, path] { return read(path, false, m_system.stamp(path)); });
    } catch (const std::system_error &) {
        // No thread to spare: the folder is read when it is asked for.
    }
}

void FolderCache::clear()
{
    m_prefetch = {}; // waits for a reading still under way
    m_path.clear();
    m_stamp.reset();
    m_listing.reset();
    m_settled = false;
}

} // namespace tolvane
