/*
 * Builds the program's FolderSource. Listings come from the shared FolderCache, and a folder that
 * is not found is checked against the root of the volume holding it, so that a drive that is gone
 * reports the root's error instead.
 */
#include "platform/FolderSource.h"

#include "platform/DiskRulesProbe.h"
#include "platform/FolderCache.h"
#include "platform/Volumes.h"

namespace tolvane {

namespace {

// A folder that is not found because its whole place has gone is reported as an unavailable
// device.
SysError driveAwareError(const QString &path, const SysError &error)
{
    if (error.number != ErrorNumber::PathNotFound)
        return error;
    const QList<Volume> volumes = volumeProvider().volumes();
    const int volume = volumeForPath(volumes, path);
    if (volume < 0)
        return error;
    // If the root opens, the not-found error stands; if it fails, its own error, taken as at a
    // drive root, is reported.
    const SysError rootError = checkFolder(volumes[volume].root, true);
    return rootError ? rootError : error;
}

} // namespace

FolderSource systemFolderSource()
{
    return {[](const QString &path, bool force, SysError *error) {
                SysError readError;
                std::shared_ptr<const FolderListing> listing =
                    FolderCache::instance().listing(path, false, &readError, force);
                if (!listing)
                    *error = driveAwareError(path, readError);
                return listing;
            },
            [](const QString &path, const FolderListing &listing) { return learnDiskRules(path, listing); }};
}

} // namespace tolvane
