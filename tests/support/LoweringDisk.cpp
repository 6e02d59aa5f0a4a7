/*
 * Wraps the system rename calls so that one file acts as on a disk that ignores case: every name
 * passing through renameat2, renameat or fstatat is first mapped by onDisk, and the no-replace
 * check is done here against the mapped name.
 */
#include "LoweringDisk.h"

#include <QByteArray>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

using namespace tolvane;

namespace {

QByteArray onDisk(const char *name)
{
    const QByteArray asked(name);
    // "PHOTO.JPG" becomes "photo.jpg"; every other name passes unchanged.
    return asked.toLower() == "photo.jpg" ? QByteArray("photo.jpg") : asked;
}

const RenameSyscalls &system()
{
    // The lambdas below capture nothing and reach the real calls through this one copy.
    static const RenameSyscalls calls = systemRenameSyscalls();
    return calls;
}

} // namespace

RenameSyscalls loweringDiskCalls()
{
    RenameSyscalls calls = systemRenameSyscalls();
    calls.renameat2 = [](int a, const char *from, int c, const char *to, unsigned int flags) {
        struct stat st {};
        // The target exists once mapped, so even Photo.jpg renamed to PHOTO.JPG fails here with
        // EEXIST.
        if ((flags & RENAME_NOREPLACE) && system().fstatat(c, onDisk(to).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            errno = EEXIST;
            return -1;
        }
        return system().renameat2(a, onDisk(from).constData(), c, onDisk(to).constData(), flags);
    };
    calls.renameat = [](int a, const char *from, int c, const char *to) {
        return system().renameat(a, onDisk(from).constData(), c, onDisk(to).constData());
    };
    calls.fstatat = [](int fd, const char *name, struct stat *st, int flags) {
        return system().fstatat(fd, onDisk(name).constData(), st, flags);
    };
    return calls;
}
