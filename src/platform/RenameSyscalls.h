#pragma once

#include <sys/types.h>

struct stat;

namespace tolvane {

// The system calls a rename makes, behind pointers so that tests can act out a file system
// that refuses one (no RENAME_NOREPLACE, no hard links, a name that ignores case) on an
// ordinary temporary folder, or another program acting between two calls. Each behaves as
// the system call: -1 and errno on failure.
struct RenameSyscalls {
    int (*renameat2)(int oldFd, const char *oldName, int newFd, const char *newName,
                     unsigned int flags);
    int (*renameat)(int oldFd, const char *oldName, int newFd, const char *newName);
    int (*linkat)(int oldFd, const char *oldName, int newFd, const char *newName, int flags);
    int (*unlinkat)(int fd, const char *name, int flags);
    int (*fstatat)(int fd, const char *name, struct stat *st, int flags);
    int (*openat)(int fd, const char *name, int flags, mode_t mode);
    int (*mkdirat)(int fd, const char *name, mode_t mode);
    int (*fstat)(int fd, struct stat *st);
    int (*close)(int fd);
};

// The calls of this system.
RenameSyscalls systemRenameSyscalls();

// The calls RenameFolder makes: the system's unless a test has set others.
const RenameSyscalls &renameSyscalls();
// For tests only, and not while a rename runs on another thread.
void setRenameSyscalls(const RenameSyscalls &calls);

} // namespace tolvane
