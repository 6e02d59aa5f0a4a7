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

std::shared_ptr<const FolderListing> FolderCache::listing(const QString &path, bool atDriveRoot,
                                                          SysError *error, bool forceRead)
{
    const std::optional<FolderStamp> stamp = m_system.stamp(path);
    if (!forceRead && stamp && m_listing && path == m_path && stamp == m_stamp
        && (m_settled || m_system.monotonicNow() - m_readAt < kFreshNanoseconds))
        return m_listing;

    const long long started = m_system.wallClockNow();
    auto fresh = std::make_shared<FolderListing>(m_system.list(path, atDriveRoot));
    if (fresh->error) {
        *error = fresh->error;
        clear();
        return nullptr;
    }
    m_path = path;
    m_stamp = stamp;
    m_listing = std::move(fresh);
    m_settled = stamp && started - std::max(stamp->modified, stamp->changed) > kSettleNanoseconds
        && m_system.keepsFineTimes(path);
    m_readAt = m_system.monotonicNow();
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
