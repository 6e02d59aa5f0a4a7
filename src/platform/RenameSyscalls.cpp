/*
 * Holds the table of system-call pointers that RenameFolder goes through: a constant table whose
 * lambdas forward straight to the real calls, and a mutable copy that renameSyscalls() hands out
 * and setRenameSyscalls() overwrites. Whole structs are copied, so a replacement swaps every call
 * at once, and systemRenameSyscalls() always returns the real table, so a test can put it back
 * afterwards.
 */
#include "platform/RenameSyscalls.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

namespace {

// Built at compile time, so the calls are in place before any other static code could rename.
constexpr RenameSyscalls kSystemCalls{
    [](int oldFd, const char *oldName, int newFd, const char *newName, unsigned int flags) {
        return ::renameat2(oldFd, oldName, newFd, newName, flags);
    },
    [](int oldFd, const char *oldName, int newFd, const char *newName) {
        return ::renameat(oldFd, oldName, newFd, newName);
    },
    [](int oldFd, const char *oldName, int newFd, const char *newName, int flags) {
        return ::linkat(oldFd, oldName, newFd, newName, flags);
    },
    [](int fd, const char *name, int flags) { return ::unlinkat(fd, name, flags); },
    [](int fd, const char *name, struct stat *st, int flags) {
        return ::fstatat(fd, name, st, flags);
    },
    [](int fd, const char *name, int flags, mode_t mode) { return ::openat(fd, name, flags, mode); },
    [](int fd, const char *name, mode_t mode) { return ::mkdirat(fd, name, mode); },
    [](int fd, struct stat *st) { return ::fstat(fd, st); },
    [](int fd) { return ::close(fd); },
};

// constinit forces this copy to be filled at compile time from kSystemCalls, so code running
// during static initialization never finds null pointers here.
constinit RenameSyscalls currentCalls = kSystemCalls;

} // namespace

RenameSyscalls systemRenameSyscalls()
{
    return kSystemCalls;
}

const RenameSyscalls &renameSyscalls()
{
    // A reference to the mutable copy: a later setRenameSyscalls changes what every holder of this
    // reference calls.
    return currentCalls;
}

void setRenameSyscalls(const RenameSyscalls &calls)
{
    currentCalls = calls;
}

} // namespace tolvane
