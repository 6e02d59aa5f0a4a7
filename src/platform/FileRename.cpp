#include "platform/FileRename.h"

#include "names/CaseFold.h"
#include "names/NameCodec.h"
#include "rename/NameRules.h"
#include "platform/DirentReader.h"
#include "platform/DiskRulesProbe.h"
#include "platform/RenameSyscalls.h"

#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

namespace {

SysError accessError(const QString &why)
{
    return SysError{ErrorNumber::PathFileAccess, errorDescription(ErrorNumber::PathFileAccess) + u": " + why};
}

// Why a name cannot name a file in this folder, by the rules the preview of a pass uses too;
// no error when it can.
SysError nameError(const QByteArray &name, const DiskRules &rules = {})
{
    switch (checkName(name, rules)) {
    case NameRule::Fits:
        return {};
    case NameRule::Empty:
        return accessError(QStringLiteral("the name is empty"));
    case NameRule::DotName:
        return accessError(QStringLiteral("\".\" and \"..\" are not names of files"));
    case NameRule::HoldsSlash:
        return accessError(QStringLiteral("a name cannot hold \"/\""));
    case NameRule::HoldsNul:
        return accessError(QStringLiteral("a name cannot hold a NUL character"));
    case NameRule::TooLong:
        return errorFromErrno(ENAMETOOLONG);
    case NameRule::RefusedCharacter:
        return accessError(refusedCharacterText());
    case NameRule::EndsInDotOrSpace:
        return accessError(endsInDotOrSpaceText());
    }
    return accessError(QString());
}

// Errors of linkat that mean this file system (or this kind of entry) does not take hard
// links at all, rather than that this one rename cannot be done.
bool linksRefused(int err)
{
    return err == EPERM || err == EOPNOTSUPP || err == EXDEV || err == EMLINK || err == ENOSYS;
}

// Not an errno: the file at a name changed while the rename worked on it.
constexpr int kChangedMeanwhile = -1;

// How a rename ended: 0, an errno or kChangedMeanwhile, and the name the file was left
// under when the rename could not put it back.
struct Outcome {
    int err = 0;
    QByteArray nowNamed;
};

SysError toSysError(const Outcome &outcome)
{
    SysError error = outcome.err == kChangedMeanwhile
        ? accessError(QStringLiteral("another program changed the file while it was renamed"))
        : errorFromErrno(outcome.err);
    error.nowNamed = outcome.nowNamed;
    return error;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

const QByteArray kPrivatePrefix = QByteArrayLiteral(".tolvane-");

std::atomic<unsigned> privateCounter{0};

// A name of our own in the folder: hidden, and no other program makes one like it. The
// random part keeps two copies of the program apart where they share a process number (in
// two sandboxes), and apart from names left by one that ended before it could tidy up.
QByteArray newPrivateName()
{
    return kPrivatePrefix + QByteArray::number(::getpid()) + '-'
        + QByteArray::number(privateCounter.fetch_add(1)) + '-'
        + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
}

bool isAscii(QByteArrayView name)
{
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// The name as a file system ignoring case (and, like ext4 with casefold, Unicode
// normalisation) files it: names with one key are one name there.
QByteArray caseKey(QByteArrayView name)
{
    if (isAscii(name))
        return foldedName(name);
    const QString text = decodeFileName(name.toByteArray());
    // Bytes that are not UTF-8 are held as lone surrogates, which normalising would lose.
    return encodeFileName(foldCase(text.isValidUtf16() ? text.normalized(QString::NormalizationForm_D) : text));
}

bool sameIgnoringCase(const QByteArray &a, const QByteArray &b)
{
    return caseKey(a) == caseKey(b);
}

// The entries of the folder fd under their case keys; 0 or the errno of reading it.
int entriesByCase(int fd, QHash<QByteArray, QList<QByteArray>> &entries)
{
    entries.clear();
    const int self = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (self < 0)
        return errno;
    DirentReader reader(self, 64 * 1024);
    while (reader.next()) {
        const QByteArrayView entry = reader.name();
        if (entry != "." && entry != "..")
            entries[caseKey(entry)].append(entry.toByteArray());
    }
    const int err = reader.error();
    ::close(self);
    return err;
}

// A name the folder does not list as it was given; matches are the entries it lists under
// the name's case key, and a single one is the name the file now has.
SysError nameNotKeptError(const QList<QByteArray> &matches)
{
    SysError error = accessError(QStringLiteral("the disk did not keep the name as it was given"));
    if (matches.size() == 1)
        error.nowNamed = matches.front();
    return error;
}

// The entries of the folder fd that match name ignoring case; 0 or the errno of reading it.
int entriesIgnoringCase(int fd, const QByteArray &name, QList<QByteArray> &matches)
{
    matches.clear();
    const int self = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (self < 0)
        return errno;
    const QByteArray key = caseKey(name);
    DirentReader reader(self, 64 * 1024);
    while (reader.next()) {
        const QByteArrayView entry = reader.name();
        if (caseKey(entry) == key)
            matches.append(entry.toByteArray());
    }
    const int err = reader.error();
    ::close(self);
    return err;
}

} // namespace

// One rename in a RenameFolder: its handle, what it has learnt of the file system, and the
// private name of this rename.
struct RenameWork {
    using Placeholder = RenameFolder::Placeholder;
    using Change = RenameFolder::PlaceholderChange;

    RenameFolder &folder;
    QByteArray privateName; // given by the caller, or made when first needed
    const bool givenName = !privateName.isEmpty();
    const RenameSyscalls &sys = renameSyscalls();
    struct stat parkedFile {}; // what was moved to the private name, when parkedKnown
    bool parkedKnown = false;

    int fd() const { return folder.m_fd; }

    // 0 or the errno of looking at name (the entry itself, not where a link points).
    int statName(const char *name, struct stat &st) const
    {
        return sys.fstatat(fd(), name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
    }

    // --- Private names -------------------------------------------------------------

    // Reads once which private names the folder holds. A folder that cannot be read (mode
    // 0300) is left unread, and its names are looked at one by one.
    void readPrivateNames()
    {
        if (folder.m_privateNames || folder.m_privateNamesUnread)
            return;
        const int self = ::openat(fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (self < 0) {
            folder.m_privateNamesUnread = true;
            return;
        }
        QSet<QByteArray> names;
        DirentReader reader(self, 64 * 1024);
        while (reader.next()) {
            if (reader.name().startsWith(kPrivatePrefix))
                names.insert(reader.name().toByteArray());
        }
        if (reader.error() == 0)
            folder.m_privateNames = std::move(names);
        else
            folder.m_privateNamesUnread = true;
        ::close(self);
    }

    // 0 when nothing in the folder is named name, else EEXIST or the errno of looking.
    int privateNameFree(const QByteArray &name)
    {
        if (name.startsWith(kPrivatePrefix)) {
            readPrivateNames();
            if (folder.m_privateNames)
                return folder.m_privateNames->contains(name) ? EEXIST : 0;
        }
        struct stat st {};
        const int err = statName(name.constData(), st);
        return err == 0 ? EEXIST : err == ENOENT ? 0 : err;
    }

    // The private name of this rename, free in the folder; 0 or why there is none.
    int freePrivateName()
    {
        if (givenName)
            return privateNameFree(privateName);
        int err = EEXIST;
        for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
            privateName = newPrivateName();
            err = privateNameFree(privateName);
        }
        return err;
    }

    void notePrivateNameHolds(bool holds)
    {
        if (!folder.m_privateNames)
            return;
        if (holds)
            folder.m_privateNames->insert(privateName);
        else
            folder.m_privateNames->remove(privateName);
    }

    // --- Placeholders --------------------------------------------------------------

    void tell(Change change, const Placeholder &placeholder) const
    {
        if (folder.m_placeholderObserver)
            folder.m_placeholderObserver(change, placeholder);
    }

    // Makes name as an empty file (or folder) of our own; 0, or EEXIST when it is taken.
    int reserve(const char *name, bool isFolder, Placeholder &placeholder) const
    {
        struct stat st {};
        if (isFolder) {
            if (sys.mkdirat(fd(), name, 0700) != 0)
                return errno;
            // Only an empty folder can be renamed over, so whatever another program might
            // put in its place here is safe from the rename.
            if (const int err = statName(name, st))
                return err;
        } else {
            const int file = sys.openat(fd(), name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (file < 0)
                return errno;
            const int err = sys.fstat(file, &st) == 0 ? 0 : errno;
            sys.close(file);
            if (err != 0) {
                sys.unlinkat(fd(), name, 0); // made a moment ago with O_EXCL: ours
                return err;
            }
        }
        placeholder = {QByteArray(name), static_cast<unsigned long long>(st.st_dev),
                       static_cast<unsigned long long>(st.st_ino), isFolder};
        tell(Change::Reserved, placeholder);
        return 0;
    }

    // Whether the placeholder is still ours: the entry we made, and still empty (a program
    // that opened the name without O_EXCL and wrote to it made it its own file). When it is
    // not, it is told as lost.
    bool stillOurs(const Placeholder &placeholder) const
    {
        struct stat st {};
        const bool ours = statName(placeholder.name.constData(), st) == 0
            && static_cast<unsigned long long>(st.st_dev) == placeholder.device
            && static_cast<unsigned long long>(st.st_ino) == placeholder.inode
            && (placeholder.isFolder || st.st_size == 0);
        if (!ours)
            tell(Change::Lost, placeholder);
        return ours;
    }

    // Removes a placeholder that is not needed after all, if it is still ours. A file saved
    // over it between the check and the removal would go with it: the time of one system
    // call, met only when a rename already failed after its name was reserved (the old name
    // vanished meanwhile). A folder placeholder is removed only while empty.
    void removePlaceholder(const Placeholder &placeholder) const
    {
        if (!stillOurs(placeholder))
            return;
        if (sys.unlinkat(fd(), placeholder.name.constData(), placeholder.isFolder ? AT_REMOVEDIR : 0) == 0)
            tell(Change::Removed, placeholder);
        else
            tell(Change::Lost, placeholder);
    }

    // Renames from to to over a placeholder reserved for it: a program that wants to at the
    // same time fails to create it instead of losing what it wrote. The placeholder is
    // checked to be ours right before the rename; a file made under to between that check
    // and the rename is still replaced: the time of one system call, which no call closes
    // on file systems without RENAME_NOREPLACE (RENAME_EXCHANGE could, but FUSE file systems
    // that refuse the one refuse the other). What from held right before is set in moved.
    int renameOverPlaceholder(const char *from, const char *to, struct stat &moved) const
    {
        Placeholder placeholder;
        bool isFolder = false;
        for (;;) {
            if (const int err = reserve(to, isFolder, placeholder))
                return err;
            if (!stillOurs(placeholder))
                return EEXIST;
            if (const int err = statName(from, moved)) {
                removePlaceholder(placeholder);
                return err;
            }
            if (S_ISDIR(moved.st_mode) == isFolder)
                break;
            // A folder can only be renamed over an empty folder.
            removePlaceholder(placeholder);
            isFolder = true;
        }
        if (sys.renameat(fd(), from, fd(), to) != 0) {
            const int err = errno;
            removePlaceholder(placeholder);
            return err;
        }
        tell(Change::TakenOver, placeholder);
        return 0;
    }

    // --- Routes --------------------------------------------------------------------

    // Puts the file at the private name back under from after a failed rename, over a
    // placeholder reserved for it, unless from was taken meanwhile: then failed tells the
    // name the file is left under.
    //
    // Where links keep identity the file goes back by a link, which refuses a taken name by
    // itself: an editor saving over the old name (a rename over it, which no reservation
    // stops) can then only replace the link, and the private name goes only once the old
    // name is checked to be the file.
    Outcome putBack(const char *from, Outcome failed)
    {
        const char *const parked = privateName.constData();
        if (folder.m_linkIdentity == RenameFolder::LinkIdentity::Kept && parkedKnown && !S_ISDIR(parkedFile.st_mode)) {
            if (sys.linkat(fd(), parked, fd(), from, 0) == 0) {
                struct stat st {};
                if (statName(from, st) == 0 && sameFile(st, parkedFile)) {
                    sys.unlinkat(fd(), parked, 0);
                    notePrivateNameHolds(false);
                    return failed;
                }
                failed.nowNamed = privateName;
                return failed;
            }
            if (!linksRefused(errno)) {
                failed.nowNamed = privateName;
                return failed;
            }
        }
        struct stat st {};
        if (renameOverPlaceholder(parked, from, st) == 0) {
            notePrivateNameHolds(false);
            return failed;
        }
        failed.nowNamed = privateName;
        return failed;
    }

    // Moves the file at from to the private name and tells what it moved. The name is known
    // to be free and then taken by a plain rename, which would replace a file made under it
    // in between; but no other program makes such names.
    Outcome park(const char *from, struct stat &moved)
    {
        if (const int err = freePrivateName())
            return {err, {}};
        if (sys.renameat(fd(), from, fd(), privateName.constData()) != 0)
            return {errno, {}};
        notePrivateNameHolds(true);
        if (const int err = statName(privateName.constData(), moved))
            return {err, privateName};
        parkedFile = moved;
        parkedKnown = true;
        return {};
    }

    // Whether the file system gives every name of a file the same device and inode, tried
    // once a folder on an empty file of our own linked under a second name, private names
    // that no other program touches (a user's file, which a program may be saving over at
    // that moment, could not tell). On FUSE file systems that number names rather than
    // files (sshfs, for one) a link could not be told from another file, so renames there go
    // by placeholders. A crash in between leaves an empty private file. 0, or the errno of a
    // step that failed for another reason than links being refused.
    int probeLinkIdentity()
    {
        QByteArray file;
        int fileFd = -1;
        for (int attempt = 0; attempt < 100 && fileFd < 0; ++attempt) {
            file = newPrivateName();
            fileFd = sys.openat(fd(), file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fileFd < 0 && errno != EEXIST)
                return errno;
        }
        if (fileFd < 0)
            return EEXIST;
        struct stat made {};
        int err = sys.fstat(fileFd, &made) == 0 ? 0 : errno;
        sys.close(fileFd);
        QByteArray link;
        for (int attempt = 0; err == 0 && attempt < 100; ++attempt) {
            link = newPrivateName();
            err = sys.linkat(fd(), file.constData(), fd(), link.constData(), 0) == 0 ? 0 : errno;
            if (err != EEXIST)
                break;
        }
        if (err == 0) {
            struct stat linked {};
            // Renames by links remove a name only where the disk counts the other one too.
            const bool same = statName(link.constData(), linked) == 0 && sameFile(linked, made) && linked.st_nlink >= 2;
            sys.unlinkat(fd(), link.constData(), 0);
            folder.m_linkIdentity = same ? RenameFolder::LinkIdentity::Kept : RenameFolder::LinkIdentity::NotKept;
        } else if (linksRefused(err)) {
            folder.m_linkIdentity = RenameFolder::LinkIdentity::Refused;
            err = 0;
        }
        sys.unlinkat(fd(), file.constData(), 0);
        return err;
    }

    // For file systems without RENAME_NOREPLACE but with hard links that keep a file's
    // identity (ntfs-3g). The file is first linked under the new name: a link refuses a
    // taken name by itself, before anything has moved. Then its old name goes by a plain
    // rename to the private name, and the private name goes once it is known to be the
    // file the new name holds. Removing the old name itself instead would remove whatever
    // is under it at that moment: a program saving over it (a new file renamed over the old
    // name, as editors do) would lose its save, and on ntfs-3g even a look at the old name
    // right before the removal does not see such a save in time. A save over the old name
    // between the link and the rename is what then sits under the private name: it goes
    // back under the old name, and the file keeps its new one. A crash between the link and
    // the rename leaves the file under both names, after it under the new and the private
    // name; recovery keeps one. A file the system will not link (a folder, another user's
    // file where links are protected) goes the way of renameByParking.
    //
    // Each call here is a round trip to the file system's own process on FUSE, and ntfs-3g
    // lets the system keep no attributes, so every look at a name asks it again. The look at
    // the new name asks the system only what it knows: the link has just told it which file
    // that name holds, and a rename or removal of that name by another program goes through
    // the system too. The file under the private name, which is what gets removed, is looked
    // at on the disk, and must have the second name the disk counts. Answering the look at the
    // new name so, against asking the disk: "Rename files" of 3,000 files on ntfs-3g 0.85 times
    // (quartiles 0.64-0.94 of 9 paired runs, by the time on the processors; 0.69 by the clock).
    Outcome renameByLink(const char *from, const char *to)
    {
        if (const int err = freePrivateName())
            return {err, {}};
        if (sys.linkat(fd(), from, fd(), to, 0) != 0) {
            const int err = errno;
            return linksRefused(err) ? renameByParking(from, to) : Outcome{err, {}};
        }
        struct stat linked {};
        if (sys.fstatat(fd(), to, &linked, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC) != 0) {
            const int err = errno;
            unlinkSecondName(from, to);
            return {err == ENOENT ? kChangedMeanwhile : err, {}};
        }
        const char *const parked = privateName.constData();
        if (sys.renameat(fd(), from, fd(), parked) != 0) {
            const int err = errno;
            // Removed meanwhile by another program: the file is under its new name alone.
            if (err == ENOENT)
                return {};
            unlinkSecondName(from, to);
            return {err, {}};
        }
        notePrivateNameHolds(true);
        struct stat moved {};
        if (const int err = statName(parked, moved))
            return {err, privateName};
        parkedFile = moved;
        parkedKnown = true;
        if (!sameFile(moved, linked)) {
            // Saved over between the link and the rename: the save goes back under the old
            // name, the file linked keeps the new one.
            const Outcome back = putBack(from, {});
            return back.nowNamed.isEmpty() ? Outcome{} : Outcome{kChangedMeanwhile, back.nowNamed};
        }
        // The new name must still be this file, and the disk must count it as a second name,
        // before the private name goes.
        struct stat atNew {};
        if (moved.st_nlink < 2 || sys.fstatat(fd(), to, &atNew, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC) != 0
            || !sameFile(atNew, moved))
            return putBack(from, {kChangedMeanwhile, {}});
        sys.unlinkat(fd(), parked, 0);
        notePrivateNameHolds(false);
        return {};
    }

    // Takes away the link just made under to when the file cannot go on, while from and to
    // are still the one file.
    void unlinkSecondName(const char *from, const char *to)
    {
        struct stat atOld {};
        struct stat atNew {};
        if (statName(from, atOld) == 0 && statName(to, atNew) == 0 && sameFile(atOld, atNew))
            sys.unlinkat(fd(), to, 0);
    }

    // The file moves to the private name first, the new name having been looked at and
    // found free (a taken one is refused before the file moves at all: otherwise it would go
    // back, and a save made under its old name meanwhile would leave it under the private
    // name), and goes on from there. A crash in between leaves it under the private name.
    Outcome renameByParking(const char *from, const char *to)
    {
        struct stat moved {};
        if (const int err = statName(to, moved); err != ENOENT)
            return {err ? err : EEXIST, {}};
        if (Outcome outcome = park(from, moved); outcome.err != 0)
            return outcome.nowNamed.isEmpty() ? outcome : putBack(from, {outcome.err, {}});
        return fromPrivateName(from, to, moved);
    }

    // Renames the file at the private name, which no other program touches, to to without
    // replacing anything there, by the way this file system allows; what the file was is in
    // moved. On failure the file goes back under from.
    Outcome fromPrivateName(const char *from, const char *to, const struct stat &moved)
    {
        using LinkIdentity = RenameFolder::LinkIdentity;
        const char *const parked = privateName.constData();
        if (folder.m_noReplace != RenameFolder::NoReplace::Refused) {
            if (sys.renameat2(fd(), parked, fd(), to, RENAME_NOREPLACE) == 0) {
                folder.m_noReplace = RenameFolder::NoReplace::Works;
                notePrivateNameHolds(false);
                return {};
            }
            if (const int err = errno; err != EINVAL && err != ENOSYS)
                return putBack(from, {err, {}});
            folder.m_noReplace = RenameFolder::NoReplace::Refused;
        }
        // A file the system will not link (another user's, where links are protected by
        // fs.protected_hardlinks) goes over a placeholder instead, as a folder does.
        int linkErr = EPERM;
        if (folder.m_linkIdentity == LinkIdentity::Kept && !S_ISDIR(moved.st_mode))
            linkErr = sys.linkat(fd(), parked, fd(), to, 0) == 0 ? 0 : errno;
        if (linkErr == 0) {
            // The new name must be this file before its only other name goes.
            struct stat st {};
            if (statName(to, st) != 0 || !sameFile(st, moved))
                return putBack(from, {kChangedMeanwhile, {}});
            sys.unlinkat(fd(), parked, 0);
        } else if (!linksRefused(linkErr)) {
            return putBack(from, {linkErr, {}});
        } else {
            struct stat before {};
            if (const int err = renameOverPlaceholder(parked, to, before))
                return putBack(from, {err, {}});
            struct stat st {};
            if (statName(to, st) != 0 || !sameFile(st, moved))
                return {kChangedMeanwhile, {}};
        }
        notePrivateNameHolds(false);
        return {};
    }

    // For file systems with neither RENAME_NOREPLACE nor hard links that keep identity
    // (exfat-fuse, the FUSE vfat driver, sshfs): the new name is reserved and the file
    // renamed over the placeholder. Then the new name must be the file that was renamed:
    // a file saved over it right after is the other program's, and the row is not done.
    Outcome renameByPlaceholder(const char *from, const char *to)
    {
        struct stat moved {};
        if (const int err = renameOverPlaceholder(from, to, moved))
            return {err, {}};
        struct stat st {};
        if (statName(to, st) != 0 || !sameFile(st, moved))
            return {kChangedMeanwhile, {}};
        return {};
    }

    // Renames within the folder without ever replacing an entry. What the folder's file
    // system refuses is learnt once: a rename refused RENAME_NOREPLACE goes straight to the
    // route the folder takes from then on.
    Outcome renameNoReplace(const char *from, const char *to)
    {
        using LinkIdentity = RenameFolder::LinkIdentity;
        if (folder.m_noReplace != RenameFolder::NoReplace::Refused) {
            if (sys.renameat2(fd(), from, fd(), to, RENAME_NOREPLACE) == 0) {
                folder.m_noReplace = RenameFolder::NoReplace::Works;
                return {};
            }
            const int err = errno;
            // Some FUSE file systems refuse the flag only for names not taken: the system
            // answers a taken name itself. So only EINVAL tells.
            if (err != EINVAL && err != ENOSYS)
                return {err, {}};
            folder.m_noReplace = RenameFolder::NoReplace::Refused;
        }
        if (folder.m_linkIdentity == LinkIdentity::Unknown) {
            if (const int err = probeLinkIdentity())
                return {err, {}};
        }
        if (folder.m_linkIdentity == LinkIdentity::Kept)
            return renameByLink(from, to);
        return renameByPlaceholder(from, to);
    }

    // oldName and newName differ only in letter case, on a disk that folds case or where the
    // system said newName is taken. Whether newName is this very file the folder's listing
    // tells: no entry but oldName matches it ignoring case (comparing the files under the two
    // spellings cannot: exfat-fuse gives them two inode numbers). The file then goes through
    // the private name, since a rename between two spellings of one file can report success
    // and change nothing. Another entry matching newName keeps it taken (two hard links to one
    // file on a file system that keeps case, too).
    SysError renameLetterCase(const QByteArray &oldName, const QByteArray &newName)
    {
        // Telling takes reading the folder, once while it is open: in a folder that can be
        // written and searched but not read (mode 0300) this fails, and the file keeps its name.
        if (!folder.m_entriesByCase) {
            QHash<QByteArray, QList<QByteArray>> entries;
            if (const int err = entriesByCase(fd(), entries))
                return errorFromErrno(err);
            folder.m_entriesByCase = std::move(entries);
        }
        const QList<QByteArray> matches = folder.m_entriesByCase->value(caseKey(newName));
        if (matches != QList<QByteArray>{oldName})
            return errorFromErrno(matches.contains(oldName) ? EEXIST : ENOENT);
        struct stat moved {};
        Outcome outcome = park(oldName.constData(), moved);
        if (outcome.err != 0 && !outcome.nowNamed.isEmpty())
            outcome = putBack(oldName.constData(), {outcome.err, {}});
        if (outcome.err == 0)
            outcome = fromPrivateName(oldName.constData(), newName.constData(), moved);
        return toSysError(outcome);
    }

    // After a rename on a disk that folds case: the folder must list newName exactly. A file
    // that came out named otherwise (a driver that keeps case its own way, a rename that
    // changed nothing) fails its row, named as it now is.
    SysError checkNameOnDisk(const QByteArray &newName)
    {
        QList<QByteArray> matches;
        // A folder that cannot be read cannot be checked; the rename itself went through.
        if (entriesIgnoringCase(fd(), newName, matches) != 0 || matches.contains(newName))
            return {};
        return nameNotKeptError(matches);
    }
};

RenameFolder::RenameFolder(const QString &folderPath, const FolderIdentity &expected)
{
    const QByteArray encoded = encodeFileName(folderPath);
    // A path handle is all that renames need, so a folder that can be written and searched
    // but not read (mode 0300) renames too; statx still tells which folder it is.
    m_fd = ::open(encoded.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        m_openError = errorFromErrno(errno);
        return;
    }
    if (expected != FolderIdentity{} && !isListedFolder(expected, folderIdentity(m_fd))) {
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

SysError RenameFolder::rename(const QByteArray &oldName, const QByteArray &newName,
                              const QByteArray &privateName)
{
    if (m_fd < 0)
        return m_openError;
    if (SysError error = nameError(oldName))
        return error;
    if (SysError error = nameError(newName, diskRules()))
        return error;
    if (!privateName.isEmpty() && checkName(privateName) != NameRule::Fits)
        return accessError(QStringLiteral("the private name is not a name"));

    const RenameSyscalls &sys = renameSyscalls();
    if (oldName == newName) {
        // Nothing to change, as long as the file is still there.
        struct stat st {};
        if (sys.fstatat(m_fd, oldName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errorFromErrno(errno);
        return {};
    }

    RenameWork work{*this, privateName};
    const bool foldsCase = diskRules().foldsCase;
    const bool letterCase = sameIgnoringCase(oldName, newName);
    SysError error;
    bool checkOnDisk = foldsCase;
    if (foldsCase && letterCase) {
        error = work.renameLetterCase(oldName, newName);
    } else {
        const Outcome outcome = work.renameNoReplace(oldName.constData(), newName.constData());
        // A disk that folds case and was not found to: a change of letter case is refused as taken.
        if (outcome.err == EEXIST && letterCase) {
            error = work.renameLetterCase(oldName, newName);
            checkOnDisk = true;
        } else {
            error = toSysError(outcome);
        }
    }
    if (!error && checkOnDisk) {
        if (m_holdNameChecks)
            m_namesToCheck.append(newName);
        else
            error = work.checkNameOnDisk(newName);
    }
    if (!error)
        noteRenamed(oldName, newName);
    else if (!error.nowNamed.isEmpty())
        noteRenamed(oldName, error.nowNamed);
    return error;
}

void RenameFolder::noteRenamed(const QByteArray &oldName, const QByteArray &nowNamed)
{
    if (!m_entriesByCase)
        return;
    const QByteArray oldKey = caseKey(oldName);
    auto old = m_entriesByCase->find(oldKey);
    if (old != m_entriesByCase->end() && old->removeOne(oldName) && old->isEmpty())
        m_entriesByCase->erase(old);
    (*m_entriesByCase)[caseKey(nowNamed)].append(nowNamed);
}

std::vector<RenameFolder::NameNotKept> RenameFolder::checkNamesOnDisk()
{
    std::vector<NameNotKept> notKept;
    const QList<QByteArray> names = std::exchange(m_namesToCheck, {});
    QHash<QByteArray, QList<QByteArray>> entries;
    // A folder that cannot be read cannot be checked; the renames themselves went through.
    if (names.isEmpty() || m_fd < 0 || entriesByCase(m_fd, entries) != 0)
        return notKept;
    for (const QByteArray &name : names) {
        const QList<QByteArray> matches = entries.value(caseKey(name));
        if (!matches.contains(name))
            notKept.push_back({name, nameNotKeptError(matches)});
    }
    return notKept;
}

const DiskRules &RenameFolder::diskRules()
{
    if (!m_diskRules)
        m_diskRules = m_fd >= 0 ? learnDiskRules(m_fd) : DiskRules{};
    return *m_diskRules;
}

} // namespace tolvane
