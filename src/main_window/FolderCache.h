#pragma once

#include "platform/FolderListing.h"

#include <QString>

#include <ctime>
#include <memory>

namespace tolvane {

// The last folder read, shared by the folder chooser and the file list so that opening a
// folder reads it once. A cached listing is used only while the folder is provably unchanged
// (on local file systems with fine folder times):
// same device, inode, change and modification times, and the listing was taken well after the
// last change (file system clocks are coarse, so a change right after a fresh listing could
// otherwise leave the times as they were), or while the listing is only a few milliseconds old.
class FolderCache
{
public:
    static FolderCache &instance();

    // The folder's listing, read again unless the cached one is still good; nullptr with
    // *error set when it cannot be read.
    std::shared_ptr<const FolderListing> listing(const QString &path, bool atDriveRoot,
                                                 SysError *error, bool forceRead = false);
    void clear();

private:
    struct Stamp {
        unsigned long long device = 0, inode = 0;
        timespec modified{}, changed{};
        bool operator==(const Stamp &other) const;
    };
    static bool stampOf(const QString &path, Stamp *stamp);

    QString m_path;
    Stamp m_stamp;
    bool m_settled = false;
    long long m_readAt = 0; // monotonic nanoseconds when the listing was read
    std::shared_ptr<const FolderListing> m_listing;
};

} // namespace tolvane
