#pragma once

#include "platform/FolderListing.h"
#include "platform/FolderStamp.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tolvane {

// What the cache asks of the system; the platform's functions unless a test gives others.
struct FolderCacheSystem {
    std::function<std::optional<FolderStamp>(const QString &path)> stamp;
    std::function<bool(const QString &path)> keepsFineTimes;
    std::function<long long()> monotonicNow; // nanoseconds
    std::function<long long()> wallClockNow; // nanoseconds, the clock of file times
    std::function<FolderListing(const QString &path, bool atDriveRoot)> list;

    static FolderCacheSystem platform();
};

// The last folder read, shared by the folder chooser and the file list so that opening a
// folder reads it once. A cached listing is used only while the folder is provably unchanged:
// the same stamp (device, inode, change and modification times) on a file system with fine
// folder times, with the listing taken well after the folder's last change (file system
// clocks are coarse, so a change right after a fresh listing could leave the times as they
// were); or while the listing is only a few milliseconds old.
class FolderCache
{
public:
    explicit FolderCache(FolderCacheSystem system = FolderCacheSystem::platform());

    // The one the program uses.
    static FolderCache &instance();

    // Longer than the coarsest file system clock tick in use (10 ms at 100 Hz).
    static constexpr long long kSettleNanoseconds = 50'000'000;
    // A listing this young stands for the folder as well as a new one would: reading it
    // again at once (the reload that follows a rename pass) could only show the same moment.
    static constexpr long long kFreshNanoseconds = 20'000'000;

    // The folder's listing, read again unless the cached one is still good; nullptr with
    // *error set when it cannot be read.
    std::shared_ptr<const FolderListing> listing(const QString &path, bool atDriveRoot,
                                                 SysError *error, bool forceRead = false);
    // Forgets the cached listing.
    void clear();

private:
    // A reading of a folder, with what tells later whether it still stands for the folder.
    struct Reading {
        QString path;
        std::optional<FolderStamp> stamp;
        bool settled = false;
        long long readAt = 0;
        std::shared_ptr<const FolderListing> listing;
    };
    // stamp: the folder's, taken right before it is read.
    Reading read(const QString &path, bool atDriveRoot, std::optional<FolderStamp> stamp) const;
    void keep(Reading reading);

    FolderCacheSystem m_system;
    QString m_path;
    std::optional<FolderStamp> m_stamp;
    bool m_settled = false;
    long long m_readAt = 0; // monotonic nanoseconds when the listing was read
    std::shared_ptr<const FolderListing> m_listing;
};

} // namespace tolvane
