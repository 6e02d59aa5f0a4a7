#include "platform/FileRename.h"

#include "names/CaseFold.h"
#include "names/NameCodec.h"
#include "platform/DirentReader.h"
#include "platform/RenameSyscalls.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

namespace {

SysError accessError()
{
    return SysError{ErrorNumber::PathFileAccess, errorDescription(ErrorNumber::PathFileAccess)};
}

// A single name in this folder: not empty, not "." or "..", no "/" and no NUL.
bool isPlainName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/')
        && !name.contains('\0');
}

// Errors of linkat that mean this file system (or this kind of entry, a folder) does not
// take hard links at all, rather than that this one rename cannot be done.
bool linksRefused(int err)
{
    return err == EPERM || err == EOPNOTSUPP || err == EXDEV || err == EMLINK || err == ENOSYS;
}

// Renames within the folder fd without ever replacing an entry; 0 or the errno.
int renameNoReplace(int fd, const char *from, const char *to)
{
    const RenameSyscalls &sys = renameSyscalls();
    if (sys.renameat2(fd, from, fd, to, RENAME_NOREPLACE) == 0)
        return 0;
    int err = errno;
    if (err != EINVAL && err != ENOSYS)
        return err;

    // The file system does not know RENAME_NOREPLACE. Creating a hard link refuses a taken
    // name just as atomically; then the old name goes.
    if (sys.linkat(fd, from, fd, to, 0) == 0) {
        if (sys.unlinkat(fd, from, 0) == 0)
            return 0;
        err = errno;
        // The file keeps its old name; the link just made is the only thing to undo.
        sys.unlinkat(fd, to, 0);
        return err;
    }
    err = errno;
    if (!linksRefused(err))
        return err;

    // No atomic way to refuse a taken name exists on this file system, so check that the
    // name is free and rename at once: the window between the two is as small as it can be.
    struct stat st {};
    if (sys.fstatat(fd, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    if (sys.renameat(fd, from, fd, to) == 0)
        return 0;
    return errno;
}

// Whether the folder fd lists name byte for byte (a name that only matches ignoring case
// does not count); 0 or the errno of reading it. A fresh handle reads the folder from the
// start as it is now.
int folderHolds(int fd, const QByteArray &name, bool &holds)
{
    holds = false;
    const int self = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (self < 0)
        return errno;
    DirentReader reader(self, 64 * 1024);
    while (reader.next()) {
        if (reader.name() == QByteArrayView(name)) {
            holds = true;
            break;
        }
    }
    const int err = holds ? 0 : reader.error();
    ::close(self);
    return err;
}

// Names that a file system ignoring case (and, like ext4 with casefold, Unicode
// normalisation) takes for the same name.
bool sameIgnoringCase(const QByteArray &a, const QByteArray &b)
{
    const auto fold = [](const QByteArray &name) {
        const QString text = decodeFileName(name);
        // Bytes that are not UTF-8 are held as lone surrogates, which normalising would lose.
        return foldCase(text.isValidUtf16() ? text.normalized(QString::NormalizationForm_D) : text);
    };
    return fold(a) == fold(b);
}

std::atomic<unsigned> temporaryCounter{0};

QByteArray temporaryName()
{
    return ".tolvane-" + QByteArray::number(::getpid()) + '-'
        + QByteArray::number(temporaryCounter.fetch_add(1)) + ".tmp";
}

// oldName and newName differ only in letter case and the system said newName is taken.
// Either the file system ignores case and newName is this very file, or another entry holds
// newName (two hard links to one file on a file system that keeps case count as taken).
SysError renameLetterCase(int fd, const QByteArray &oldName, const QByteArray &newName)
{
    const RenameSyscalls &sys = renameSyscalls();
    bool holds = false;
    if (const int err = folderHolds(fd, newName, holds))
        return errorFromErrno(err);
    if (holds)
        return errorFromErrno(EEXIST);
    struct stat oldStat {};
    struct stat newStat {};
    if (sys.fstatat(fd, oldName.constData(), &oldStat, AT_SYMLINK_NOFOLLOW) != 0)
        return errorFromErrno(errno);
    if (sys.fstatat(fd, newName.constData(), &newStat, AT_SYMLINK_NOFOLLOW) != 0
        || oldStat.st_dev != newStat.st_dev || oldStat.st_ino != newStat.st_ino)
        return errorFromErrno(EEXIST);

    // newName is this file itself, so a plain rename has nothing else it could replace.
    if (sys.renameat(fd, oldName.constData(), fd, newName.constData()) != 0)
        return errorFromErrno(errno);
    if (const int err = folderHolds(fd, newName, holds))
        return errorFromErrno(err);
    if (holds)
        return {};

    // Some file systems take a rename onto the same file as nothing to do; going through a
    // name of our own in the same folder changes the case.
    QByteArray temporary;
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        temporary = temporaryName();
        err = renameNoReplace(fd, oldName.constData(), temporary.constData());
    }
    if (err != 0)
        return errorFromErrno(err);
    err = renameNoReplace(fd, temporary.constData(), newName.constData());
    if (err != 0) {
        SysError error = errorFromErrno(err);
        if (renameNoReplace(fd, temporary.constData(), oldName.constData()) != 0)
            error.description += u" (the file is now named " + decodeFileName(temporary) + u')';
        return error;
    }
    if (const int readErr = folderHolds(fd, newName, holds))
        return errorFromErrno(readErr);
    if (!holds) {
        SysError error = accessError();
        error.description += u": the file system did not keep the letter case";
        return error;
    }
    return {};
}

} // namespace

RenameFolder::RenameFolder(const QString &folderPath, const FolderIdentity &expected)
{
    const QByteArray encoded = encodeFileName(folderPath);
    m_fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        m_openError = errorFromErrno(errno);
        return;
    }
    struct stat self {};
    const bool known = expected != FolderIdentity{};
    if (known && (::fstat(m_fd, &self) != 0 || FolderIdentity{static_cast<unsigned long long>(self.st_dev),
                                                              static_cast<unsigned long long>(self.st_ino)}
                                                   != expected)) {
        ::close(m_fd);
        m_fd = -1;
        m_openError = errorFromErrno(ENOENT);
    }
}

RenameFolder::~RenameFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

SysError RenameFolder::rename(const QByteArray &oldName, const QByteArray &newName)
{
    if (m_fd < 0)
        return m_openError;
    if (!isPlainName(oldName) || !isPlainName(newName))
        return accessError();

    const RenameSyscalls &sys = renameSyscalls();
    if (oldName == newName) {
        // Nothing to change, as long as the file is still there.
        struct stat st {};
        if (sys.fstatat(m_fd, oldName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errorFromErrno(errno);
        return {};
    }

    const int err = renameNoReplace(m_fd, oldName.constData(), newName.constData());
    if (err == 0)
        return {};
    if (err == EEXIST && sameIgnoringCase(oldName, newName))
        return renameLetterCase(m_fd, oldName, newName);
    return errorFromErrno(err);
}

} // namespace tolvane
