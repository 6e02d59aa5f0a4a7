/*
 * Keeps the listing of one folder with the stamp and times of its reading, and returns it again
 * for the same path while that stamp is unchanged and the reading was either settled or is younger
 * than kFreshNanoseconds. read makes a Reading without touching the cache, and keep stores it; a
 * reading that fails clears the cache instead.
 */
#include "platform/FolderCache.h"

#include <algorithm>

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
    // Settled when reading began more than 50 ms after the folder's later time: starting at 1,000
    // ms with the folder last changed at 940 ms gives 60 ms, so it is settled if the file system
    // keeps fine times.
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
    // The stamp is taken before the read, so a change made during the read leaves a different
    // stamp for the next call.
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

void FolderCache::clear()
{
    m_path.clear();
    m_stamp.reset();
    m_listing.reset();
    m_settled = false;
}

} // namespace tolvane
