#include "platform/FileRename.h"

#include "names/CaseFold.h"
#include "names/NameCodec.h"
#include "rename/NameRules.h"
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

// A single name in this folder, by the rules the preview of a pass uses too.
bool isPlainName(const QByteArray &name)
{
    return checkName(name) == NameRule::Fits;
}

// Errors of linkat that mean this file system (or this kind of entry, a folder) does not
// take hard links at all, rather than that this one rename cannot be done.
bool linksRefused(int err)
{
    return err == EPERM || err == EOPNOTSUPP || err == EXDEV || err == EMLINK || err == ENOSYS;
}

// Not an errno: the file at a name changed while the rename worked on it.
constexpr int kChangedMeanwhile = -1;

// How a rename ended: 0, an errno or kChangedMeanwhile, and words to add to its description.
struct Outcome {
    int err = 0;
    QString note;
};

SysError toSysError(const Outcome &outcome)
{
    SysError error;
    if (outcome.err == kChangedMeanwhile) {
        error = accessError();
        error.description += u": another program changed the file while it was renamed";
    } else {
        error = errorFromErrno(outcome.err);
    }
    error.description += outcome.note;
    return error;
}

// 0 or the errno of looking at name (the entry itself, not where a link points).
int statName(int fd, const char *name, struct stat &st)
{
    return renameSyscalls().fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::atomic<unsigned> temporaryCounter{0};

// A name of our own in the folder: hidden, and no other program makes one like it.
QByteArray temporaryName()
{
    return ".tolvane-" + QByteArray::number(::getpid()) + '-'
        + QByteArray::number(temporaryCounter.fetch_add(1)) + ".tmp";
}

// Whether the file system gives every name of a file the same device and inode, tried once a
// pass with a link of our own under a private name, which no other program touches. On FUSE
// file systems that number names rather than files (sshfs, for one) a link could not be told
// from another file, so renames there go by checks. 0, or the errno of linkat.
int probeLinkIdentity(int fd, const char *from, RenameFolder::LinkIdentity &identity)
{
    const RenameSyscalls &sys = renameSyscalls();
    QByteArray probe;
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        probe = temporaryName();
        err = sys.linkat(fd, from, fd, probe.constData(), 0) == 0 ? 0 : errno;
    }
    if (err != 0)
        return err;
    struct stat linked {};
    struct stat original {};
    const bool same = statName(fd, probe.constData(), linked) == 0
        && statName(fd, from, original) == 0 && sameFile(linked, original);
    sys.unlinkat(fd, probe.constData(), 0);
    identity = same ? RenameFolder::LinkIdentity::Kept : RenameFolder::LinkIdentity::NotKept;
    return 0;
}

// Puts the file at temporary back under from after a failed rename, unless from was taken
// meanwhile; then the note of failed tells the name the file is left under.
Outcome putBack(int fd, const QByteArray &temporary, const char *from, Outcome failed)
{
    struct stat st {};
    // A file saved under from between this check and the rename would be replaced: the time
    // of one system call, met only when the rename has already failed.
    if (statName(fd, from, st) == ENOENT
        && renameSyscalls().renameat(fd, temporary.constData(), fd, from) == 0)
        return failed;
    failed.note += u" (the file is now named " + decodeFileName(temporary) + u')';
    return failed;
}

// Moves the file at from to a free private name, set in temporary, and tells what it moved.
// The name is checked and then taken by a plain rename, which would replace a file made
// under it in between; but no other program makes such names.
Outcome moveToTemporary(int fd, const char *from, QByteArray &temporary, struct stat &moved)
{
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        temporary = temporaryName();
        err = statName(fd, temporary.constData(), moved);
        if (err == 0)
            err = EEXIST;
    }
    if (err != ENOENT)
        return {err, {}};
    if (renameSyscalls().renameat(fd, from, fd, temporary.constData()) != 0)
        return {errno, {}};
    if (const int movedErr = statName(fd, temporary.constData(), moved))
        return putBack(fd, temporary, from, {movedErr, {}});
    return {};
}

// For file systems without RENAME_NOREPLACE but with hard links (ntfs-3g): the file moves to
// a private name, a hard link gives it the new name (a link refuses a taken name atomically)
// and the private name goes. Removing the old name itself instead would remove whatever is
// under it at that moment: a program saving over it (a new file renamed over the old name,
// as editors do) would lose its save, and on ntfs-3g even a check of the old name right
// before the unlink does not see such a save in time. A plain rename moves the file under
// from as one step, and nothing this pass removes is a name another program uses. What is
// left: a file another program makes under our private name between its check and the
// rename, and a crash between the two renames leaves the file under the private name.
// original is what from held before. Sets usable to false, having changed nothing, when
// links cannot do this rename here.
Outcome renameByLink(int fd, const char *from, const char *to, const struct stat &original,
                     RenameFolder::LinkIdentity &identity, bool &usable)
{
    usable = false;
    if (S_ISDIR(original.st_mode))
        return {}; // no file system links folders
    if (identity == RenameFolder::LinkIdentity::Unknown) {
        if (const int err = probeLinkIdentity(fd, from, identity))
            return linksRefused(err) ? Outcome{} : Outcome{err, {}};
    }
    if (identity != RenameFolder::LinkIdentity::Kept)
        return {};

    usable = true;
    const RenameSyscalls &sys = renameSyscalls();
    struct stat st {};
    if (const int err = statName(fd, to, st); err != ENOENT)
        return {err ? err : EEXIST, {}}; // taken: nothing moved at all
    QByteArray temporary;
    struct stat moved {};
    if (Outcome outcome = moveToTemporary(fd, from, temporary, moved); outcome.err != 0)
        return outcome;
    if (sys.linkat(fd, temporary.constData(), fd, to, 0) != 0)
        return putBack(fd, temporary, from, {errno, {}});
    // The new name must be this file before its only other name goes.
    if (statName(fd, to, st) != 0 || !sameFile(st, moved))
        return putBack(fd, temporary, from, {kChangedMeanwhile, {}});
    sys.unlinkat(fd, temporary.constData(), 0);
    return {};
}

// For file systems with neither RENAME_NOREPLACE nor hard links: check that to is free and
// rename. The file first moves to a private name, so nothing another program does under from
// or to can touch it there, then to is checked once more right before the last rename, and
// the file goes back when to has appeared. A file created under to between that last
// fstatat and the renameat is still replaced: the time of one system call, which no call
// closes on such a file system (RENAME_EXCHANGE could, but FUSE file systems that refuse
// RENAME_NOREPLACE refuse it too).
Outcome renameByCheck(int fd, const char *from, const char *to)
{
    const RenameSyscalls &sys = renameSyscalls();
    struct stat st {};
    if (const int err = statName(fd, to, st); err != ENOENT)
        return {err ? err : EEXIST, {}};
    QByteArray temporary;
    struct stat moved {};
    if (Outcome outcome = moveToTemporary(fd, from, temporary, moved); outcome.err != 0)
        return outcome;
    if (const int toErr = statName(fd, to, st); toErr != ENOENT)
        return putBack(fd, temporary, from, {toErr ? toErr : EEXIST, {}});
    if (sys.renameat(fd, temporary.constData(), fd, to) != 0)
        return putBack(fd, temporary, from, {errno, {}});
    if (statName(fd, to, st) != 0 || !sameFile(st, moved))
        return {kChangedMeanwhile, {}};
    return {};
}

// Renames within the folder fd without ever replacing an entry.
Outcome renameNoReplace(int fd, const char *from, const char *to,
                        RenameFolder::LinkIdentity &identity)
{
    const RenameSyscalls &sys = renameSyscalls();
    if (sys.renameat2(fd, from, fd, to, RENAME_NOREPLACE) == 0)
        return {};
    const int err = errno;
    if (err != EINVAL && err != ENOSYS)
        return {err, {}};

    // The file system does not know RENAME_NOREPLACE (ntfs-3g and other FUSE file systems).
    struct stat original {};
    if (const int statErr = statName(fd, from, original))
        return {statErr, {}};
    bool usable = false;
    Outcome outcome = renameByLink(fd, from, to, original, identity, usable);
    if (usable || outcome.err != 0)
        return outcome;
    return renameByCheck(fd, from, to);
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

// oldName and newName differ only in letter case and the system said newName is taken.
// Either the file system ignores case and newName is this very file, or another entry holds
// newName (two hard links to one file on a file system that keeps case count as taken).
SysError renameLetterCase(int fd, const QByteArray &oldName, const QByteArray &newName,
                          RenameFolder::LinkIdentity &identity)
{
    const RenameSyscalls &sys = renameSyscalls();
    bool holds = false;
    // Telling the two apart takes reading the folder: in a folder that can be written and
    // searched but not read (mode 0300) this fails, and the file keeps its name.
    if (const int err = folderHolds(fd, newName, holds))
        return errorFromErrno(err);
    if (holds)
        return errorFromErrno(EEXIST);
    struct stat oldStat {};
    struct stat newStat {};
    if (const int err = statName(fd, oldName.constData(), oldStat))
        return errorFromErrno(err);
    if (statName(fd, newName.constData(), newStat) != 0 || !sameFile(oldStat, newStat))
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
    Outcome outcome{EEXIST, {}};
    for (int attempt = 0; attempt < 100 && outcome.err == EEXIST; ++attempt) {
        temporary = temporaryName();
        outcome = renameNoReplace(fd, oldName.constData(), temporary.constData(), identity);
    }
    if (outcome.err != 0)
        return toSysError(outcome);
    outcome = renameNoReplace(fd, temporary.constData(), newName.constData(), identity);
    if (outcome.err != 0) {
        if (renameNoReplace(fd, temporary.constData(), oldName.constData(), identity).err != 0)
            outcome.note += u" (the file is now named " + decodeFileName(temporary) + u')';
        return toSysError(outcome);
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
    // A path handle is all that renames need, so a folder that can be written and searched
    // but not read (mode 0300) renames too; fstat below still tells which folder it is.
    m_fd = ::open(encoded.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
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

    const Outcome outcome =
        renameNoReplace(m_fd, oldName.constData(), newName.constData(), m_linkIdentity);
    if (outcome.err == EEXIST && sameIgnoringCase(oldName, newName))
        return renameLetterCase(m_fd, oldName, newName, m_linkIdentity);
    return toSysError(outcome);
}

} // namespace tolvane
