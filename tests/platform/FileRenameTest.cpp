#include "platform/FileRename.h"
#include "platform/FolderListing.h"

#include "names/NameCodec.h"
#include "platform/RenameSyscalls.h"
#include "support/QtPrinters.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>

#include <cerrno>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tolvane;
using namespace Qt::StringLiterals;

namespace {

const RenameSyscalls sys = systemRenameSyscalls();

// The calls made, in order, so a test can tell that the route it meant to take was taken.
QStringList callLog;

// Ways a file system may behave, acted out on the real temporary folder.
enum class Mode {
    System,               // everything supported
    NoReplaceUnsupported, // renameat2 knows no RENAME_NOREPLACE, as on some FUSE mounts
    NoHardLinks,          // ...and hard links are refused too
};

// Names the mode in failure messages.
[[maybe_unused]] void PrintTo(Mode mode, std::ostream *out)
{
    const char *const names[] = {"System", "NoReplaceUnsupported", "NoHardLinks"};
    *out << names[int(mode)];
}

RenameSyscalls loggedCalls(Mode mode)
{
    RenameSyscalls calls;
    calls.renameat2 = [](int a, const char *b, int c, const char *d, unsigned int flags) {
        callLog << QStringLiteral("renameat2");
        return sys.renameat2(a, b, c, d, flags);
    };
    calls.renameat = [](int a, const char *b, int c, const char *d) {
        callLog << QStringLiteral("renameat");
        return sys.renameat(a, b, c, d);
    };
    calls.linkat = [](int a, const char *b, int c, const char *d, int flags) {
        callLog << QStringLiteral("linkat");
        return sys.linkat(a, b, c, d, flags);
    };
    calls.unlinkat = [](int fd, const char *name, int flags) {
        callLog << QStringLiteral("unlinkat");
        return sys.unlinkat(fd, name, flags);
    };
    calls.fstatat = [](int fd, const char *name, struct stat *st, int flags) {
        // A look answered from what the system knows asks no file system process.
        callLog << ((flags & AT_STATX_DONT_SYNC) ? QStringLiteral("fstatat known") : QStringLiteral("fstatat"));
        return sys.fstatat(fd, name, st, flags);
    };
    calls.openat = [](int fd, const char *name, int flags, mode_t mode) {
        callLog << QStringLiteral("openat");
        return sys.openat(fd, name, flags, mode);
    };
    calls.mkdirat = [](int fd, const char *name, mode_t mode) {
        callLog << QStringLiteral("mkdirat");
        return sys.mkdirat(fd, name, mode);
    };
    calls.fstat = [](int fd, struct stat *st) {
        callLog << QStringLiteral("fstat");
        return sys.fstat(fd, st);
    };
    calls.close = [](int fd) {
        callLog << QStringLiteral("close");
        return sys.close(fd);
    };
    if (mode != Mode::System) {
        calls.renameat2 = [](int, const char *, int, const char *, unsigned int) {
            callLog << QStringLiteral("renameat2");
            errno = EINVAL;
            return -1;
        };
    }
    if (mode == Mode::NoHardLinks) {
        calls.linkat = [](int, const char *, int, const char *, int) {
            callLog << QStringLiteral("linkat");
            errno = EPERM;
            return -1;
        };
    }
    return calls;
}

// Installs calls for one test and puts the system's back at the end, even on failure.
class CallsScope
{
public:
    explicit CallsScope(const RenameSyscalls &calls)
    {
        callLog.clear();
        setRenameSyscalls(calls);
    }
    ~CallsScope() { setRenameSyscalls(systemRenameSyscalls()); }
    CallsScope(const CallsScope &) = delete;
    CallsScope &operator=(const CallsScope &) = delete;
};

// Every entry with what it holds (a file's contents, a folder's names, a link's target), so
// "nothing changed" can be checked in one comparison.
QStringList state(const TestDir &dir)
{
    QStringList lines;
    for (const QString &name : dir.names()) {
        const QFileInfo info(dir.filePath(name));
        if (info.isSymLink())
            lines << name + u" -> " + info.symLinkTarget();
        else if (info.isDir())
            lines << name + u"/ "
                    + QDir(info.filePath())
                          .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                          .join(u',');
        else
            lines << name + u" = " + QString::fromUtf8(dir.contents(name));
    }
    return lines;
}

void makeHardLink(const TestDir &dir, const char *existing, const char *name)
{
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const QByteArray from = folder + existing;
    const QByteArray to = folder + name;
    ASSERT_EQ(::link(from.constData(), to.constData()), 0) << name;
}

class FileRenameModes : public testing::TestWithParam<Mode>
{
protected:
    void SetUp() override
    {
        dir.createFile(QStringLiteral("a.txt"), "A");
        dir.createFile(QStringLiteral("b.txt"), "B");
        dir.createFolder(QStringLiteral("full"));
        dir.createFile(QStringLiteral("full/inner.txt"), "I");
        dir.createFolder(QStringLiteral("empty"));
        dir.createLink("nowhere", "dangling");
    }

    TestDir dir;
    CallsScope calls{loggedCalls(GetParam())};
};

} // namespace

TEST_P(FileRenameModes, RenamesFilesAndFolders)
{
    RenameFolder folder(dir.path());
    EXPECT_FALSE(bool(folder.openError()));

    const SysError fileError = folder.rename("a.txt", "c.txt");
    EXPECT_FALSE(bool(fileError)) << fileError.description.toStdString();
    const QStringList firstRoute = callLog;
    callLog.clear();
    EXPECT_FALSE(bool(folder.rename("b.txt", "d.txt")));
    const QStringList laterRoute = callLog;
    EXPECT_FALSE(bool(folder.rename("full", "Full 2")));
    EXPECT_FALSE(bool(folder.rename("dangling", "still dangling")));

    EXPECT_EQ(state(dir), (QStringList{u"Full 2/ inner.txt"_s, u"c.txt = A"_s, u"d.txt = B"_s,
                                       u"empty/ "_s,
                                       u"still dangling -> "_s + dir.filePath(u"nowhere"_s)}));

    // What the folder's file system refuses is learnt on the first rename and not asked
    // again: later renames go straight to the folder's route.
    struct Routes {
        QStringList first;
        QStringList later;
    };
    const QStringList link{u"linkat"_s,  u"fstatat known"_s, u"renameat"_s,
                           u"fstatat"_s, u"fstatat known"_s, u"unlinkat"_s};
    const QStringList placeholder{u"openat"_s,  u"fstat"_s,    u"close"_s, u"fstatat"_s,
                                  u"fstatat"_s, u"renameat"_s, u"fstatat"_s};
    const Routes expected[] = {
        {{u"renameat2"_s}, {u"renameat2"_s}},
        // The first link made in a folder links an empty file of its own, to learn whether
        // the file system keeps one inode number for all names of a file; then the file is
        // linked under the new name (which refuses a taken one), its old name moves to a
        // private name, and the private name goes once it is found to be the linked file.
        {QStringList{u"renameat2"_s, u"openat"_s, u"fstat"_s, u"close"_s, u"linkat"_s, u"fstatat"_s,
                     u"unlinkat"_s, u"unlinkat"_s}
             + link,
         link},
        // The new name reserved as an empty file, checked to be ours, the file renamed over
        // it, and the new name checked to be the file.
        {QStringList{u"renameat2"_s, u"openat"_s, u"fstat"_s, u"close"_s, u"linkat"_s, u"unlinkat"_s}
             + placeholder,
         placeholder},
    };
    EXPECT_EQ(firstRoute, expected[int(GetParam())].first);
    EXPECT_EQ(laterRoute, expected[int(GetParam())].later);
}

TEST_P(FileRenameModes, RefusesATakenName)
{
    dir.createFile(QStringLiteral("zero"));
    const QStringList before = state(dir);
    const char *const cases[][2] = {
        {"a.txt", "b.txt"},    {"b.txt", "a.txt"}, // neither half of a swap goes through
        {"a.txt", "zero"},     // an empty file looks like a placeholder, but is not ours
        {"a.txt", "full"},     {"a.txt", "empty"},
        {"full", "empty"},     // a plain rename would replace an empty folder
        {"a.txt", "dangling"}, // ...or a link, even one that points nowhere
        {"empty", "a.txt"},
    };
    RenameFolder folder(dir.path());
    for (const auto &c : cases) {
        const SysError error = folder.rename(c[0], c[1]);
        EXPECT_EQ(error.number, ErrorNumber::PathFileAccess) << c[0] << " -> " << c[1];
        EXPECT_EQ(state(dir), before) << c[0] << " -> " << c[1];
    }
}

TEST_P(FileRenameModes, FailsWhenTheOldNameIsGone)
{
    const QStringList before = state(dir);
    RenameFolder folder(dir.path());
    EXPECT_EQ(folder.rename("missing", "new").number, ErrorNumber::PathNotFound);
    EXPECT_EQ(state(dir), before);
}

namespace {

std::string modeName(const testing::TestParamInfo<Mode> &info)
{
    return testing::PrintToString(info.param);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(FileSystems, FileRenameModes,
                         testing::Values(Mode::System, Mode::NoReplaceUnsupported,
                                         Mode::NoHardLinks),
                         modeName);

TEST(FileRename, RejectsNamesThatAreNotPlainWithoutTouchingTheDisk)
{
    TestDir dir;
    dir.createFile(QStringLiteral("a.txt"), "A");
    dir.createFolder(QStringLiteral("sub"));
    dir.createFile(QStringLiteral("sub/b.txt"), "B");
    const QStringList before = state(dir);
    const CallsScope calls(loggedCalls(Mode::System));
    RenameFolder folder(dir.path());

    const QByteArray badNames[] = {"", ".", "..", "sub/c.txt", "../c.txt", "/tmp/c.txt",
                                   QByteArray("c\0d", 3)};
    for (const QByteArray &bad : badNames) {
        EXPECT_EQ(folder.rename("a.txt", bad).number, ErrorNumber::PathFileAccess) << bad.data();
        EXPECT_EQ(folder.rename(bad, "c.txt").number, ErrorNumber::PathFileAccess) << bad.data();
    }
    EXPECT_EQ(folder.rename("sub/b.txt", "sub/c.txt").number, ErrorNumber::PathFileAccess);
    EXPECT_EQ(callLog, QStringList());
    EXPECT_EQ(state(dir), before);
}

TEST(FileRename, HardLinksToOneFileAreSeparateNames)
{
    // Two names of one file on a folder that keeps case: the second name is taken, even
    // when it differs from the first in letter case alone.
    TestDir dir;
    dir.createFile(QStringLiteral("song.mp3"), "S");
    makeHardLink(dir, "song.mp3", "Song.mp3");
    makeHardLink(dir, "song.mp3", "copy.mp3");
    const QStringList before = state(dir);
    RenameFolder folder(dir.path());
    EXPECT_TRUE(bool(folder.rename("song.mp3", "Song.mp3")));
    EXPECT_TRUE(bool(folder.rename("Song.mp3", "song.mp3")));
    EXPECT_TRUE(bool(folder.rename("song.mp3", "copy.mp3")));
    EXPECT_EQ(state(dir), before);
}

TEST(FileRename, LetterCaseChangeOnAFolderThatKeepsCase)
{
    TestDir dir;
    dir.createFile(QStringLiteral("Photo.JPG"), "P");
    const CallsScope calls(loggedCalls(Mode::System));
    EXPECT_FALSE(bool(RenameFolder(dir.path()).rename("Photo.JPG", "photo.jpg")));
    EXPECT_EQ(state(dir), QStringList{u"photo.jpg = P"_s});
    EXPECT_EQ(callLog, QStringList{u"renameat2"_s});
}

namespace {

// Acts out a file system that ignores case on top of the real folder: a name reaches the
// entry that matches it ignoring case. The folder's listing stays the real one.
const TestDir *caselessDir = nullptr;
bool caselessRenameKeepsCase = true; // a rename onto the same file does nothing

// The entry name matches ignoring case; empty when there is none.
QByteArray caselessMatch(const char *name)
{
    const QString wanted = QString::fromUtf8(name).toCaseFolded();
    for (const QString &entry : caselessDir->names()) {
        if (entry.toCaseFolded() == wanted)
            return entry.toUtf8();
    }
    return {};
}

QByteArray caselessResolve(const char *name)
{
    const QByteArray match = caselessMatch(name);
    return match.isEmpty() ? QByteArray(name) : match;
}

RenameSyscalls caselessCalls()
{
    RenameSyscalls calls = loggedCalls(Mode::System);
    calls.renameat2 = [](int a, const char *from, int c, const char *to, unsigned int flags) {
        if ((flags & RENAME_NOREPLACE) && !caselessMatch(to).isEmpty()) {
            errno = EEXIST;
            return -1;
        }
        return sys.renameat2(a, caselessResolve(from).constData(), c, to, flags);
    };
    calls.renameat = [](int a, const char *from, int c, const char *to) {
        const QByteArray source = caselessResolve(from);
        const QByteArray target = caselessMatch(to);
        if (target == source && caselessRenameKeepsCase)
            return 0;
        const bool replaces = !target.isEmpty() && target != source;
        return sys.renameat(a, source.constData(), c, replaces ? target.constData() : to);
    };
    calls.fstatat = [](int fd, const char *name, struct stat *st, int flags) {
        return sys.fstatat(fd, caselessResolve(name).constData(), st, flags);
    };
    return calls;
}

} // namespace

TEST(FileRename, LetterCaseChangeWhereNamesIgnoreCase)
{
    for (const bool keepsCase : {false, true}) {
        TestDir dir;
        dir.createFile(QStringLiteral("Photo.JPG"), "P");
        dir.createFile(QStringLiteral("b.txt"), "B");
        caselessDir = &dir;
        caselessRenameKeepsCase = keepsCase;
        const CallsScope calls(caselessCalls());
        RenameFolder folder(dir.path());

        const SysError error = folder.rename("Photo.JPG", "photo.jpg");
        EXPECT_FALSE(bool(error)) << error.description.toStdString();
        // Another file's name stays taken whatever its case.
        EXPECT_TRUE(bool(folder.rename("photo.jpg", "B.TXT")));
        EXPECT_EQ(state(dir), (QStringList{u"b.txt = B"_s, u"photo.jpg = P"_s}))
            << "rename onto the same file keeps case: " << keepsCase;
    }
    caselessDir = nullptr;
}

namespace {

void saveOver(const TestDir &dir, const char *name, const QByteArray &contents);

// The same, without RENAME_NOREPLACE and with links, where an editor saves over the new name
// the moment the file is linked there from its private name.
RenameSyscalls caselessLinkCalls()
{
    RenameSyscalls calls = caselessCalls();
    calls.renameat2 = [](int, const char *, int, const char *, unsigned int) {
        errno = EINVAL;
        return -1;
    };
    calls.linkat = [](int a, const char *from, int c, const char *to, int flags) {
        if (!caselessMatch(to).isEmpty()) {
            errno = EEXIST;
            return -1;
        }
        const int result = sys.linkat(a, caselessResolve(from).constData(), c, to, flags);
        if (result == 0 && qstrcmp(to, "photo.jpg") == 0 && QByteArray(from).startsWith(".tolvane-"))
            saveOver(*caselessDir, "photo.jpg", "saved");
        return result;
    };
    return calls;
}

} // namespace

TEST(FileRename, LetterCaseChangeByLinksKeepsTheFileWhenTheNewLinkIsSavedOver)
{
    TestDir dir;
    dir.createFile(QStringLiteral("Photo.JPG"), "P");
    caselessDir = &dir;
    caselessRenameKeepsCase = true;
    const CallsScope calls(caselessLinkCalls());
    const SysError error = RenameFolder(dir.path()).rename("Photo.JPG", "photo.jpg");
    caselessDir = nullptr;
    // The old name is taken by the save in other letters: the file stays under its private name.
    EXPECT_TRUE(bool(error));
    const QStringList after = state(dir);
    ASSERT_EQ(after.size(), 2) << after.join(u", ").toStdString();
    EXPECT_EQ(after[0], QString::fromUtf8(error.nowNamed) + u" = P");
    EXPECT_EQ(after[1], u"photo.jpg = saved"_s);
}

TEST(FileRename, PutsTheFileBackWhenTheNewLinkCannotBeMade)
{
    TestDir dir;
    dir.createFile(QStringLiteral("a.txt"), "A");
    RenameSyscalls calls = loggedCalls(Mode::NoReplaceUnsupported);
    calls.linkat = [](int a, const char *from, int c, const char *to, int flags) {
        callLog << u"linkat "_s + QString::fromUtf8(to);
        if (qstrcmp(to, "b.txt") == 0) {
            errno = ENOSPC;
            return -1;
        }
        return sys.linkat(a, from, c, to, flags);
    };
    const CallsScope scope(calls);
    const SysError error = RenameFolder(dir.path()).rename("a.txt", "b.txt");
    EXPECT_EQ(error.number, ErrorNumber::PathFileAccess);
    EXPECT_EQ(state(dir), QStringList{u"a.txt = A"_s});
    EXPECT_TRUE(callLog.contains(u"linkat b.txt"_s));
}

TEST(FileRename, StaysInTheFolderItOpened)
{
    // The folder is moved away and another made in its place during the pass: renames must
    // follow the folder that was opened, never land in the new one.
    TestDir dir;
    dir.createFolder(QStringLiteral("work"));
    dir.createFile(QStringLiteral("work/a.txt"), "A");
    dir.createFile(QStringLiteral("work/b.txt"), "B");
    RenameFolder folder(dir.filePath(QStringLiteral("work")));
    EXPECT_FALSE(bool(folder.rename("a.txt", "1.txt")));

    const QByteArray base = QFile::encodeName(dir.path());
    const QByteArray from = base + "/work";
    const QByteArray to = base + "/moved";
    ASSERT_EQ(::rename(from.constData(), to.constData()), 0);
    dir.createFolder(QStringLiteral("work"));
    dir.createFile(QStringLiteral("work/b.txt"), "decoy");

    EXPECT_FALSE(bool(folder.rename("b.txt", "2.txt")));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("moved"))).entryList(QDir::Files),
              (QStringList{u"1.txt"_s, u"2.txt"_s}));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("work"))).entryList(QDir::Files),
              QStringList{u"b.txt"_s});
    EXPECT_EQ(dir.contents(QStringLiteral("work/b.txt")), "decoy");
}

TEST(FileRename, NameLengthLimit)
{
    TestDir dir;
    dir.createFile(QStringLiteral("a.txt"), "A");
    RenameFolder folder(dir.path());
    const QByteArray longest(255, 'x');
    const QByteArray tooLong(256, 'y');

    const SysError error = folder.rename("a.txt", tooLong);
    EXPECT_EQ(error.number, ErrorNumber::PathFileAccess);
    EXPECT_EQ(state(dir), QStringList{u"a.txt = A"_s});

    EXPECT_FALSE(bool(folder.rename("a.txt", longest)));
    EXPECT_EQ(state(dir), QStringList{QString::fromLatin1(longest) + u" = A"});
}

TEST(FileRename, RenamesNamesByTheirExactBytes)
{
    TestDir dir;
    dir.createRawFile("caf\xe9.txt", "Latin-1");
    dir.createRawFile("caf\xc3\xa9.txt", "UTF-8");
    RenameFolder folder(dir.path());
    EXPECT_FALSE(bool(folder.rename("caf\xe9.txt", "old\xff.txt")));
    EXPECT_FALSE(bool(folder.rename("old\xff.txt", encodeFileName(u"caf\u00e9 2.txt"_s))));

    const auto exists = [&dir](const char *name) {
        struct stat st {};
        const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
        return ::lstat(path.constData(), &st) == 0;
    };
    EXPECT_TRUE(exists("caf\xc3\xa9 2.txt"));
    EXPECT_TRUE(exists("caf\xc3\xa9.txt"));
    EXPECT_FALSE(exists("caf\xe9.txt"));
    EXPECT_FALSE(exists("old\xff.txt"));
    EXPECT_EQ(dir.contents(u"caf\u00e9 2.txt"_s), "Latin-1");
}

TEST(FileRename, SameNameAndUnopenableFolder)
{
    TestDir dir;
    dir.createFile(QStringLiteral("a.txt"), "A");
    RenameFolder folder(dir.path());
    EXPECT_FALSE(bool(folder.rename("a.txt", "a.txt")));
    EXPECT_EQ(folder.rename("gone.txt", "gone.txt").number, ErrorNumber::PathNotFound);

    RenameFolder missing(dir.filePath(QStringLiteral("missing")));
    EXPECT_EQ(missing.openError().number, ErrorNumber::PathNotFound);
    const SysError error = missing.rename("a.txt", "b.txt");
    EXPECT_EQ(error.number, ErrorNumber::PathNotFound);
    EXPECT_EQ(error.description, u"Path not found");
    EXPECT_EQ(state(dir), QStringList{u"a.txt = A"_s});
}

TEST(FileRename, KeepsToTheFolderThatWasListed)
{
    TestDir dir;
    dir.createFolder(QStringLiteral("work"));
    dir.createFile(QStringLiteral("work/a.txt"), "A");
    const QString work = dir.filePath(QStringLiteral("work"));
    const FolderIdentity listed = listFolder(work).identity;
    ASSERT_NE(listed, FolderIdentity{});
    EXPECT_FALSE(bool(RenameFolder(work, listed).rename("a.txt", "b.txt")));

    // The listed folder is moved away and another put in its place before the pass.
    const QByteArray base = QFile::encodeName(dir.path());
    ASSERT_EQ(::rename(QByteArray(base + "/work").constData(), QByteArray(base + "/listed").constData()),
              0);
    dir.createFolder(QStringLiteral("work"));
    dir.createFile(QStringLiteral("work/b.txt"), "decoy");
    RenameFolder other(work, listed);
    EXPECT_EQ(other.openError().number, ErrorNumber::PathNotFound);
    EXPECT_EQ(other.rename("b.txt", "c.txt").number, ErrorNumber::PathNotFound);
    EXPECT_EQ(state(dir), (QStringList{u"listed/ b.txt"_s, u"work/ b.txt"_s}));
}

namespace {

// What another program does at the chosen moment of a rename: called after each call made,
// with the call's name and the names it was given.
std::function<void(const QByteArray &call, const QByteArray &from, const QByteArray &to)> race;

bool isTemporary(const QByteArray &name)
{
    return name.startsWith(".tolvane-");
}

// Names the calls are made with, temporary names shown as "~", so a test can read the route.
QString shown(const char *name)
{
    const QByteArray bytes(name);
    return isTemporary(bytes) ? u"~"_s : QString::fromUtf8(bytes);
}

// The calls of the mode, each followed by the race; every call counts as one step.
RenameSyscalls modeCalls;
int steps = 0;

// Runs after a call: the race at that moment, keeping the call's errno.
int raced(int result, const char *call, const char *from, const char *to)
{
    const int err = errno;
    ++steps;
    if (race)
        race(call, from, to ? QByteArray(to) : QByteArray());
    errno = err;
    return result;
}

RenameSyscalls racingCalls(Mode mode)
{
    modeCalls = loggedCalls(mode);
    steps = 0;
    RenameSyscalls calls;
    calls.renameat2 = [](int a, const char *b, int c, const char *d, unsigned int flags) {
        return raced(modeCalls.renameat2(a, b, c, d, flags), "renameat2", b, d);
    };
    calls.renameat = [](int a, const char *b, int c, const char *d) {
        const int result = modeCalls.renameat(a, b, c, d);
        callLog.last() += u' ' + shown(b) + u' ' + shown(d);
        return raced(result, "renameat", b, d);
    };
    calls.linkat = [](int a, const char *b, int c, const char *d, int flags) {
        const int result = modeCalls.linkat(a, b, c, d, flags);
        callLog.last() += u' ' + shown(b) + u' ' + shown(d);
        return raced(result, "linkat", b, d);
    };
    calls.unlinkat = [](int fd, const char *name, int flags) {
        const int result = modeCalls.unlinkat(fd, name, flags);
        callLog.last() += u' ' + shown(name);
        return raced(result, "unlinkat", name, nullptr);
    };
    calls.fstatat = [](int fd, const char *name, struct stat *st, int flags) {
        const int result = modeCalls.fstatat(fd, name, st, flags);
        callLog.last() += u' ' + shown(name);
        return raced(result, "fstatat", name, nullptr);
    };
    calls.openat = [](int fd, const char *name, int flags, mode_t mode) {
        const int result = modeCalls.openat(fd, name, flags, mode);
        callLog.last() += u' ' + shown(name);
        return raced(result, "openat", name, nullptr);
    };
    calls.mkdirat = [](int fd, const char *name, mode_t mode) {
        const int result = modeCalls.mkdirat(fd, name, mode);
        callLog.last() += u' ' + shown(name);
        return raced(result, "mkdirat", name, nullptr);
    };
    calls.fstat = [](int fd, struct stat *st) { return raced(modeCalls.fstat(fd, st), "fstat", "", nullptr); };
    calls.close = [](int fd) { return raced(modeCalls.close(fd), "close", "", nullptr); };
    return calls;
}

// Installs racing calls and clears the race at the end.
class RaceScope : public CallsScope
{
public:
    explicit RaceScope(Mode mode) : CallsScope(racingCalls(mode)) {}
    ~RaceScope() { race = nullptr; }
    RaceScope(const RaceScope &) = delete;
    RaceScope &operator=(const RaceScope &) = delete;
};

// Saves contents under name the way editors do: a new file, renamed over the old name.
void saveOver(const TestDir &dir, const char *name, const QByteArray &contents)
{
    dir.createFile(QStringLiteral("editor.swp"), contents);
    const QByteArray base = QFile::encodeName(dir.path()) + '/';
    ASSERT_EQ(::rename(QByteArray(base + "editor.swp").constData(), QByteArray(base + name).constData()),
              0);
}

} // namespace

namespace {

// Acts out a FUSE file system that numbers names rather than files (as libfuse does when
// the file system gives no inode numbers, sshfs for one): a name made by a link gets an
// inode number of its own, which a rename carries along.
QMap<QByteArray, ino_t> numberedNames;

RenameSyscalls numberingCalls()
{
    RenameSyscalls calls = loggedCalls(Mode::NoReplaceUnsupported);
    calls.linkat = [](int a, const char *b, int c, const char *d, int flags) {
        callLog << QStringLiteral("linkat");
        const int result = sys.linkat(a, b, c, d, flags);
        if (result == 0)
            numberedNames.insert(d, 1000000 + numberedNames.size());
        return result;
    };
    calls.renameat = [](int a, const char *b, int c, const char *d) {
        callLog << QStringLiteral("renameat");
        const int result = sys.renameat(a, b, c, d);
        if (result == 0 && numberedNames.contains(b))
            numberedNames.insert(d, numberedNames.take(b));
        return result;
    };
    calls.unlinkat = [](int fd, const char *name, int flags) {
        callLog << QStringLiteral("unlinkat");
        const int result = sys.unlinkat(fd, name, flags);
        if (result == 0)
            numberedNames.remove(name);
        return result;
    };
    calls.fstatat = [](int fd, const char *name, struct stat *st, int flags) {
        callLog << QStringLiteral("fstatat");
        const int result = sys.fstatat(fd, name, st, flags);
        if (result == 0 && numberedNames.contains(name))
            st->st_ino = numberedNames.value(name);
        return result;
    };
    return calls;
}

} // namespace

TEST(FileRename, FileSystemsThatNumberNamesRenameWithoutLinks)
{
    TestDir dir;
    dir.createFiles({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    numberedNames.clear();
    const CallsScope scope(numberingCalls());
    RenameFolder folder(dir.path());
    for (const char *name : {"a.txt", "b.txt"}) {
        const SysError error = folder.rename(name, QByteArray(name).toUpper());
        EXPECT_FALSE(bool(error)) << name << ": " << error.description.toStdString();
    }
    EXPECT_EQ(folder.rename("c.txt", "A.TXT").number, ErrorNumber::PathFileAccess);
    EXPECT_EQ(dir.names(), (QStringList{u"A.TXT"_s, u"B.TXT"_s, u"c.txt"_s}));
    // Links were tried once, with a private name; then renames checked their way.
    EXPECT_EQ(callLog.count(u"linkat"_s), 1);
}

namespace {

// Acts out a file system that gives a link the file's inode number but counts one name for
// every file: removing a name there cannot be told apart from removing the file's last one.
RenameSyscalls oneNameCountedCalls()
{
    RenameSyscalls calls = loggedCalls(Mode::NoReplaceUnsupported);
    calls.fstatat = [](int fd, const char *name, struct stat *st, int flags) {
        callLog << QStringLiteral("fstatat");
        const int result = sys.fstatat(fd, name, st, flags);
        st->st_nlink = 1;
        return result;
    };
    return calls;
}

} // namespace

TEST(FileRename, FileSystemsThatCountOneNameAFileRenameWithoutLinks)
{
    TestDir dir;
    dir.createFiles({u"a.txt"_s, u"b.txt"_s});
    const CallsScope scope(oneNameCountedCalls());
    RenameFolder folder(dir.path());
    for (const char *name : {"a.txt", "b.txt"}) {
        const SysError error = folder.rename(name, QByteArray(name).toUpper());
        EXPECT_FALSE(bool(error)) << name << ": " << error.description.toStdString();
    }
    EXPECT_EQ(dir.names(), (QStringList{u"A.TXT"_s, u"B.TXT"_s}));
    EXPECT_EQ(callLog.count(u"linkat"_s), 1);
}

namespace {

// Another program at work in the folder while a file system without RENAME_NOREPLACE
// renames a.txt to b.txt, by hard links or (with none) by checks.
struct Race {
    const char *what;
    Mode mode;
    bool (*moment)(const QByteArray &call, const QByteArray &from, const QByteArray &to);
    void (*act)(const TestDir &dir);
    bool renamed;      // the row may report success
    QStringList after; // every entry afterwards, the private name shown as "~"
};

void PrintTo(const Race &race, std::ostream *out)
{
    *out << race.what << " (" << testing::PrintToString(race.mode) << ')';
}

class FileRenameRace : public testing::TestWithParam<Race>
{
};

bool movedToTemporary(const QByteArray &call, const QByteArray &from, const QByteArray &to)
{
    return call == "renameat" && from == "a.txt" && isTemporary(to);
}

bool linkedNewName(const QByteArray &call, const QByteArray &, const QByteArray &to)
{
    return call == "linkat" && to == "b.txt";
}

bool movedToNewName(const QByteArray &call, const QByteArray &, const QByteArray &to)
{
    return call == "renameat" && to == "b.txt";
}

bool reservedNewName(const QByteArray &call, const QByteArray &name, const QByteArray &)
{
    return call == "openat" && name == "b.txt";
}

// Makes the new name as a program does that opens it without O_EXCL (and so writes into a
// file already there).
void makeNewName(const TestDir &dir)
{
    QFile file(dir.filePath(u"b.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new");
}

void saveOldName(const TestDir &dir)
{
    saveOver(dir, "a.txt", "saved");
}

void saveNewName(const TestDir &dir)
{
    saveOver(dir, "b.txt", "saved");
}

void removeOldName(const TestDir &dir)
{
    ASSERT_EQ(::unlink(QFile::encodeName(dir.filePath(u"a.txt"_s)).constData()), 0);
}

void saveNewNameAndRemoveOldName(const TestDir &dir)
{
    saveNewName(dir);
    removeOldName(dir);
}

// An editor saves over the old name, and once that save is linked back there, saves again.
void saveOldNameThenAgainOnceLinkedBack(const TestDir &dir)
{
    saveOldName(dir);
    race = [&dir](const QByteArray &call, const QByteArray &, const QByteArray &to) {
        if (call == "linkat" && to == "a.txt") {
            const TestDir *const target = &dir;
            race = nullptr;
            saveOver(*target, "a.txt", "saved again");
        }
    };
}

// Another program gives the renamed file a name of its own, then saves over the new name:
// the file still has a second name, just not the new one.
void linkElsewhereAndSaveNewName(const TestDir &dir)
{
    makeHardLink(dir, "b.txt", "c.txt");
    saveNewName(dir);
}

bool checkedReservation(const QByteArray &call, const QByteArray &name, const QByteArray &)
{
    return call == "fstatat" && name == "b.txt";
}

} // namespace

TEST_P(FileRenameRace, NothingIsLostOverwrittenOrWronglyReportedDone)
{
    TestDir dir;
    dir.createFile(QStringLiteral("a.txt"), "A");
    const RaceScope scope(GetParam().mode);
    race = [&dir](const QByteArray &call, const QByteArray &from, const QByteArray &to) {
        if (GetParam().moment(call, from, to)) {
            // Ending the race ends this function object: what it needs is copied first.
            const TestDir *const target = &dir;
            race = nullptr;
            GetParam().act(*target);
        }
    };
    const SysError error = RenameFolder(dir.path()).rename("a.txt", "b.txt");
    EXPECT_EQ(race, nullptr) << "the moment never came: " << callLog.join(u", ").toStdString();
    EXPECT_EQ(!error, GetParam().renamed) << error.description.toStdString();
    if (error) {
        EXPECT_TRUE(error.number == ErrorNumber::PathFileAccess || error.number == ErrorNumber::PathNotFound)
            << error.number;
    }

    QStringList after = state(dir);
    for (QString &line : after) {
        if (line.startsWith(u".tolvane-")) {
            EXPECT_EQ(error.nowNamed, line.section(u' ', 0, 0).toUtf8()) << error.description.toStdString();
            line = u"~ ="_s + line.section(u'=', 1);
        }
    }
    EXPECT_EQ(after, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, FileRenameRace,
    testing::Values(
        // A save over the old name once the file has left it is a new file: both stay.
        Race{"the old name is saved while the file is on its way", Mode::NoReplaceUnsupported,
             movedToTemporary, saveOldName, true, {u"a.txt = saved"_s, u"b.txt = A"_s}},
        // Saved over before the rename: the save is what the old name holds, and what is
        // renamed.
        Race{"the old name is saved once the new one is reserved", Mode::NoHardLinks,
             reservedNewName, saveOldName, true, {u"b.txt = saved"_s}},
        // By links the file has its new name before it leaves the old one: a program that
        // opens that name without O_EXCL writes into the file, as after any rename.
        Race{"the new name is opened while the file is on its way", Mode::NoReplaceUnsupported,
             movedToTemporary, makeNewName, true, {u"b.txt = new"_s}},
        // A program that opens the reserved name without O_EXCL and writes to it: the
        // placeholder is no longer empty, so no longer ours.
        Race{"the reserved new name is written to", Mode::NoHardLinks, reservedNewName,
             makeNewName, false, {u"a.txt = A"_s, u"b.txt = new"_s}},
        Race{"the reserved new name is saved over", Mode::NoHardLinks, reservedNewName,
             saveNewName, false, {u"a.txt = A"_s, u"b.txt = saved"_s}},
        // The reservation is not needed after all (the old name is gone), but what is
        // under the new name is no longer the placeholder: it stays.
        Race{"the reserved name is saved over and the old name removed", Mode::NoHardLinks,
             checkedReservation, saveNewNameAndRemoveOldName, false, {u"b.txt = saved"_s}},
        // Saved over between the link and the rename: the save, not the file, is what moves
        // to the private name; it goes back under the old name, and the file linked keeps the
        // new one.
        Race{"the old name is saved once the file is linked under the new one", Mode::NoReplaceUnsupported,
             linkedNewName, saveOldName, true, {u"a.txt = saved"_s, u"b.txt = A"_s}},
        // ...and saved over again before the private name goes: that first save stays under
        // the private name.
        Race{"...and saved again once the save is linked back", Mode::NoReplaceUnsupported,
             linkedNewName, saveOldNameThenAgainOnceLinkedBack, false,
             {u"~ = saved"_s, u"a.txt = saved again"_s, u"b.txt = A"_s}},
        Race{"the old name is removed once the file is linked under the new one", Mode::NoReplaceUnsupported,
             linkedNewName, removeOldName, true, {u"b.txt = A"_s}},
        // The new link replaced before the private name goes: the file goes back.
        Race{"a save replaces the new link", Mode::NoReplaceUnsupported, movedToTemporary,
             saveNewName, false, {u"a.txt = A"_s, u"b.txt = saved"_s}},
        // ...when the file has a name elsewhere too, which the disk counts as a second name.
        Race{"a save replaces the new link of a file with another name", Mode::NoReplaceUnsupported,
             movedToTemporary, linkElsewhereAndSaveNewName, false,
             {u"a.txt = A"_s, u"b.txt = saved"_s, u"c.txt = A"_s}},
        // Replaced right after the last rename: lost to the other program, and not reported
        // as renamed.
        Race{"a save replaces the file right after it got its new name", Mode::NoHardLinks,
             movedToNewName, saveNewName, false, {u"b.txt = saved"_s}}),
    [](const testing::TestParamInfo<Race> &info) { return std::to_string(info.index); });

namespace {

// A system that keeps what a link told it of the new name and answers looks at that name
// from it, while another machine sharing the disk saves over that name behind its back.
const TestDir *sharedDir = nullptr;
struct stat knownNewName {};
bool newNameKnown = false;

RenameSyscalls callsWithAStaleNewName()
{
    RenameSyscalls calls = loggedCalls(Mode::NoReplaceUnsupported);
    calls.fstatat = [](int fd, const char *name, struct stat *st, int flags) {
        const bool known = (flags & AT_STATX_DONT_SYNC) != 0;
        const int result = sys.fstatat(fd, name, st, flags);
        if (known && qstrcmp(name, "b.txt") == 0) {
            if (newNameKnown) {
                *st = knownNewName;
                return 0;
            }
            knownNewName = *st;
            newNameKnown = result == 0;
        }
        return result;
    };
    calls.renameat = [](int a, const char *from, int c, const char *to) {
        const int result = sys.renameat(a, from, c, to);
        if (result == 0 && qstrcmp(from, "a.txt") == 0 && isTemporary(to))
            saveOver(*sharedDir, "b.txt", "saved");
        return result;
    };
    return calls;
}

} // namespace

TEST(FileRename, ByLinksThePrivateNameGoesOnlyWhenTheDiskCountsTheNewOne)
{
    // The system still takes the new name for the file: only the disk's count of the file's
    // names tells that the private one is its last, and the file goes back.
    TestDir dir;
    dir.createFile(u"a.txt"_s, "A");
    sharedDir = &dir;
    newNameKnown = false;
    const CallsScope scope(callsWithAStaleNewName());
    const SysError error = RenameFolder(dir.path()).rename("a.txt", "b.txt");
    EXPECT_TRUE(bool(error));
    EXPECT_EQ(state(dir), (QStringList{u"a.txt = A"_s, u"b.txt = saved"_s}));
}

namespace {

RenameSyscalls callsThatCannotMoveTheOldName()
{
    RenameSyscalls calls = loggedCalls(Mode::NoReplaceUnsupported);
    calls.renameat = [](int a, const char *from, int c, const char *to) {
        if (qstrcmp(from, "a.txt") == 0) {
            errno = EACCES;
            return -1;
        }
        return sys.renameat(a, from, c, to);
    };
    return calls;
}

} // namespace

TEST(FileRename, ByLinksAFileThatCannotLeaveItsOldNameLosesTheNewOneAgain)
{
    TestDir dir;
    dir.createFile(u"a.txt"_s, "A");
    const CallsScope scope(callsThatCannotMoveTheOldName());
    const SysError error = RenameFolder(dir.path()).rename("a.txt", "b.txt");
    EXPECT_EQ(error.number, ErrorNumber::PermissionDenied) << error.description.toStdString();
    EXPECT_TRUE(error.nowNamed.isEmpty());
    EXPECT_EQ(state(dir), QStringList{u"a.txt = A"_s});
}

namespace {

struct PrivateNameCase {
    const char *what;
    Mode mode;
    QStringList before; // files other than a.txt = A
    bool renamed;
    QStringList after;
};

void PrintTo(const PrivateNameCase &c, std::ostream *out)
{
    *out << c.what;
}

class FileRenamePrivateName : public testing::TestWithParam<PrivateNameCase>
{
};

const QByteArray kGivenName = ".tolvane-journal-7.tmp";

} // namespace

TEST_P(FileRenamePrivateName, IsTheOnlyOtherNameTheRenameGives)
{
    const PrivateNameCase &c = GetParam();
    TestDir dir;
    dir.createFile(u"a.txt"_s, "A");
    for (const QString &line : c.before)
        dir.createFile(line.section(u" = "_s, 0, 0), line.section(u" = "_s, 1).toUtf8());
    QSet<QByteArray> names;
    const RaceScope scope(c.mode);
    RenameFolder folder(dir.path());
    // What the folder does is learnt first, on a file of its own.
    dir.createFile(u"w.txt"_s);
    ASSERT_FALSE(bool(folder.rename("w.txt", "w2.txt")));
    ASSERT_EQ(::unlink(QFile::encodeName(dir.filePath(u"w2.txt"_s)).constData()), 0);
    race = [&](const QByteArray &, const QByteArray &from, const QByteArray &to) {
        for (const QByteArray &name : {from, to}) {
            if (!name.isEmpty())
                names.insert(name);
        }
    };
    const SysError error = folder.rename("a.txt", "b.txt", kGivenName);
    EXPECT_EQ(!error, c.renamed) << error.description.toStdString();
    names.remove("a.txt");
    names.remove("b.txt");
    EXPECT_TRUE(names.isEmpty() || names == QSet<QByteArray>{kGivenName})
        << QList<QByteArray>(names.begin(), names.end()).join(", ").toStdString();
    EXPECT_EQ(state(dir), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, FileRenamePrivateName,
    testing::Values(
        PrivateNameCase{"by links", Mode::NoReplaceUnsupported, {}, true, {u"b.txt = A"_s}},
        PrivateNameCase{"by links, put back", Mode::NoReplaceUnsupported, {u"b.txt = B"_s}, false,
                        {u"a.txt = A"_s, u"b.txt = B"_s}},
        PrivateNameCase{"by a placeholder", Mode::NoHardLinks, {}, true, {u"b.txt = A"_s}},
        // A private name that is there already is never renamed over.
        PrivateNameCase{"the private name is taken", Mode::NoReplaceUnsupported,
                        {QString::fromLatin1(kGivenName) + u" = J"}, false,
                        {QString::fromLatin1(kGivenName) + u" = J", u"a.txt = A"_s}}),
    [](const testing::TestParamInfo<PrivateNameCase> &info) { return std::to_string(info.index); });

TEST(FileRename, TellsEachPlaceholderFromReservedToItsEnd)
{
    using Change = RenameFolder::PlaceholderChange;
    TestDir dir;
    dir.createFiles({u"a.txt"_s, u"c.txt"_s, u"taken.txt"_s});
    const CallsScope calls(loggedCalls(Mode::NoHardLinks));
    RenameFolder folder(dir.path());
    QStringList told;
    QList<RenameFolder::Placeholder> placeholders;
    folder.setPlaceholderObserver([&](Change change, const RenameFolder::Placeholder &placeholder) {
        const char *const names[] = {"reserved", "taken over", "removed", "lost"};
        told << QString::fromUtf8(names[int(change)]) + u' ' + QString::fromUtf8(placeholder.name);
        placeholders << placeholder;
    });

    struct stat file {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(u"a.txt"_s)).constData(), &file), 0);
    EXPECT_FALSE(bool(folder.rename("a.txt", "b.txt")));
    ASSERT_EQ(told, (QStringList{u"reserved b.txt"_s, u"taken over b.txt"_s}));
    // The empty file made for the name, another inode than the file renamed over it.
    EXPECT_EQ(placeholders[0].device, static_cast<unsigned long long>(file.st_dev));
    EXPECT_NE(placeholders[0].inode, static_cast<unsigned long long>(file.st_ino));
    EXPECT_EQ(placeholders[0].inode, placeholders[1].inode);
    EXPECT_FALSE(placeholders[0].isFolder);

    told.clear();
    EXPECT_TRUE(bool(folder.rename("c.txt", "taken.txt"))); // refused before anything is made
    EXPECT_TRUE(bool(folder.rename("gone.txt", "d.txt")));  // made, and removed again
    EXPECT_EQ(told, (QStringList{u"reserved d.txt"_s, u"removed d.txt"_s}));
    EXPECT_EQ(dir.names(), (QStringList{u"b.txt"_s, u"c.txt"_s, u"taken.txt"_s}));
}

namespace {

// A careful program that creates name with O_EXCL at one step of a rename of a.txt to b.txt
// on a file system without RENAME_NOREPLACE. When b.txt is taken from the start, the file
// has to be put back under a.txt, and the program makes that name instead.
struct StepRace {
    const char *what;
    Mode mode;
    bool newNameTaken;
    const char *made; // the name the program creates
};

void PrintTo(const StepRace &race, std::ostream *out)
{
    *out << race.what << " (" << testing::PrintToString(race.mode) << ')';
}

class FileRenameAtEveryStep : public testing::TestWithParam<StepRace>
{
};

// Creates name in dir with O_EXCL, as careful programs do; whether it was made.
bool createExclusive(const TestDir &dir, const char *name)
{
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "made", 4) == 4;
    ::close(fd);
    return written;
}

} // namespace

TEST_P(FileRenameAtEveryStep, AFileMadeWithOExclIsNeverReplaced)
{
    const StepRace &c = GetParam();
    int stepCount = 0;
    {
        // The rename alone, to count its steps.
        TestDir dir;
        dir.createFile(u"a.txt"_s, "A");
        if (c.newNameTaken)
            dir.createFile(u"b.txt"_s, "B");
        const RaceScope scope(c.mode);
        (void)RenameFolder(dir.path()).rename("a.txt", "b.txt");
        stepCount = steps;
    }
    ASSERT_GT(stepCount, 3);
    for (int step = 0; step <= stepCount; ++step) {
        TestDir dir;
        dir.createFile(u"a.txt"_s, "A");
        if (c.newNameTaken)
            dir.createFile(u"b.txt"_s, "B");
        bool made = false;
        const RaceScope scope(c.mode);
        race = [&](const QByteArray &, const QByteArray &, const QByteArray &) {
            if (steps == step)
                made = createExclusive(dir, c.made);
        };
        if (step == 0)
            made = createExclusive(dir, c.made); // before the rename begins
        const SysError error = RenameFolder(dir.path()).rename("a.txt", "b.txt");
        const std::string trace = "step " + std::to_string(step) + ": " + callLog.join(u", ").toStdString()
            + " -> " + error.description.toStdString();

        // What the program made is where it made it; the file is under exactly one name:
        // the new one on success, else the old one or the one the error gives.
        const QStringList after = state(dir);
        if (made) {
            EXPECT_TRUE(after.contains(QString::fromUtf8(c.made) + u" = made")) << trace;
        }
        QString fileAt = error ? u"a.txt"_s : u"b.txt"_s;
        if (!error.nowNamed.isEmpty())
            fileAt = QString::fromUtf8(error.nowNamed);
        EXPECT_TRUE(after.contains(fileAt + u" = A")) << trace;
        if (c.newNameTaken) {
            EXPECT_TRUE(after.contains(u"b.txt = B"_s)) << trace;
        }
        EXPECT_EQ(after.size(), 1 + int(made) + int(c.newNameTaken)) << trace << " left " << after.join(u", ").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FileRenameAtEveryStep,
    testing::Values(StepRace{"the new name, by links", Mode::NoReplaceUnsupported, false, "b.txt"},
                    StepRace{"the new name, by a placeholder", Mode::NoHardLinks, false, "b.txt"},
                    StepRace{"the old name while the file is put back", Mode::NoReplaceUnsupported, true, "a.txt"},
                    StepRace{"the old name, by a placeholder", Mode::NoHardLinks, false, "a.txt"}),
    [](const testing::TestParamInfo<StepRace> &info) { return std::to_string(info.index); });

namespace {

class FileRenameSavedAtEveryStep : public testing::TestWithParam<Mode>
{
};

// The folder's route learnt on a file of its own, so that every step counted is a step of
// renaming a.txt.
void learnRoute(const TestDir &dir, RenameFolder &folder)
{
    dir.createFile(u"w.txt"_s);
    ASSERT_FALSE(bool(folder.rename("w.txt", "w2.txt")));
    ASSERT_EQ(::unlink(QFile::encodeName(dir.filePath(u"w2.txt"_s)).constData()), 0);
}

} // namespace

TEST_P(FileRenameSavedAtEveryStep, TheSaveAndTheFileBothStay)
{
    int stepCount = 0;
    {
        TestDir dir;
        dir.createFile(u"a.txt"_s, "A");
        RenameFolder folder(dir.path());
        learnRoute(dir, folder);
        const RaceScope scope(GetParam());
        (void)folder.rename("a.txt", "b.txt");
        stepCount = steps;
    }
    ASSERT_GT(stepCount, 3);
    for (int step = 0; step <= stepCount; ++step) {
        TestDir dir;
        dir.createFile(u"a.txt"_s, "A");
        RenameFolder folder(dir.path());
        learnRoute(dir, folder);
        // Whether the save replaced the file under its old name, where an editor may.
        bool replacedTheFile = false;
        const auto save = [&] {
            replacedTheFile = dir.contents(u"a.txt"_s) == "A";
            saveOldName(dir);
        };
        const RaceScope scope(GetParam());
        race = [&](const QByteArray &, const QByteArray &, const QByteArray &) {
            if (steps == step)
                save();
        };
        if (step == 0)
            save(); // before the rename begins
        const SysError error = folder.rename("a.txt", "b.txt");
        const std::string trace = "step " + std::to_string(step) + ": " + callLog.join(u", ").toStdString()
            + " -> " + error.description.toStdString();

        QStringList names = dir.names();
        QStringList allowed{u"a.txt"_s, u"b.txt"_s};
        if (!error.nowNamed.isEmpty())
            allowed << QString::fromUtf8(error.nowNamed);
        for (const QString &name : names)
            EXPECT_TRUE(allowed.contains(name)) << trace << ": left " << name.toStdString();
        QStringList contents;
        for (const QString &name : names)
            contents << QString::fromUtf8(dir.contents(name));
        EXPECT_EQ(contents.count(u"saved"_s), 1) << trace;
        EXPECT_EQ(contents.count(u"A"_s), replacedTheFile ? contents.count(u"A"_s) : 1) << trace;
        EXPECT_LE(contents.count(u"A"_s), 1) << trace;
        if (!error) {
            EXPECT_TRUE(names.contains(u"b.txt"_s)) << trace;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, FileRenameSavedAtEveryStep, testing::Values(Mode::NoReplaceUnsupported, Mode::NoHardLinks),
                         modeName);

namespace {

// Runs body as a user that the folder's permissions bind: this user when it is not root,
// else "nobody" in a child process. body's result (0-255) comes back, or -1 with why not.
int runWithoutRoot(const std::function<int()> &body, std::string &why)
{
    if (::geteuid() != 0)
        return body();
    const struct passwd *nobody = ::getpwnam("nobody");
    if (!nobody) {
        why = "running as root and there is no user \"nobody\" to switch to";
        return -1;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const pid_t child = ::fork();
    if (child < 0) {
        why = "fork failed";
        return -1;
    }
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(255);
        ::_exit(body() & 0xff);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        why = "the child process did not finish";
        return -1;
    }
    if (WEXITSTATUS(status) == 255) {
        why = "could not switch to the user \"nobody\"";
        return -1;
    }
    return WEXITSTATUS(status);
}

// A folder that can be written and searched but not read, owned by whoever runs the body.
class WriteOnlyFolder
{
public:
    explicit WriteOnlyFolder(const TestDir &dir) : m_path(QFile::encodeName(dir.filePath(u"w"_s)))
    {
        dir.createFolder(u"w"_s);
        dir.createFile(u"w/a.txt"_s, "A");
        dir.createFile(u"w/Photo.JPG"_s, "P");
        if (::geteuid() == 0) {
            // Let "nobody" reach the folder and own it, as a user owns their folders.
            const struct passwd *nobody = ::getpwnam("nobody");
            ::chmod(QFile::encodeName(dir.path()).constData(), 0711);
            if (nobody)
                ::chown(m_path.constData(), nobody->pw_uid, nobody->pw_gid);
        }
        ::chmod(m_path.constData(), 0300);
    }
    ~WriteOnlyFolder() { ::chmod(m_path.constData(), 0700); }
    WriteOnlyFolder(const WriteOnlyFolder &) = delete;
    WriteOnlyFolder &operator=(const WriteOnlyFolder &) = delete;

    QString path() const { return QFile::decodeName(m_path); }
    void makeReadable() const { ::chmod(m_path.constData(), 0700); }

private:
    QByteArray m_path;
};

FolderIdentity identityOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

// A file system that ignores case, acted out for Photo.JPG alone, as the folder cannot be
// listed here: photo.jpg reaches it and a rename onto itself does nothing.
const char *caselessPhoto(const char *name)
{
    return qstrcmp(name, "photo.jpg") == 0 ? "Photo.JPG" : name;
}

RenameSyscalls caselessPhotoCalls()
{
    RenameSyscalls calls = systemRenameSyscalls();
    calls.renameat2 = [](int a, const char *from, int c, const char *to, unsigned int flags) {
        if (qstrcmp(to, "photo.jpg") == 0) {
            errno = EEXIST;
            return -1;
        }
        return sys.renameat2(a, caselessPhoto(from), c, to, flags);
    };
    calls.renameat = [](int a, const char *from, int c, const char *to) {
        if (qstrcmp(caselessPhoto(from), caselessPhoto(to)) == 0)
            return 0;
        return sys.renameat(a, caselessPhoto(from), c, caselessPhoto(to));
    };
    calls.fstatat = [](int fd, const char *name, struct stat *st, int flags) {
        return sys.fstatat(fd, caselessPhoto(name), st, flags);
    };
    return calls;
}

} // namespace

TEST_P(FileRenameModes, RenamesInAFolderThatCannotBeRead)
{
    const WriteOnlyFolder folder(dir);
    const FolderIdentity identity = identityOf(folder.path());
    std::string why;
    const int result = runWithoutRoot(
        [&] { return RenameFolder(folder.path(), identity).rename("a.txt", "b.txt").number; },
        why);
    if (result < 0)
        GTEST_SKIP() << why;
    EXPECT_EQ(result, 0);

    // A change of letter case where names ignore case needs the listing to be checked, so it
    // fails here and the file keeps its name.
    const CallsScope caseless(caselessPhotoCalls());
    const int caseResult = runWithoutRoot(
        [&] { return RenameFolder(folder.path(), identity).rename("Photo.JPG", "photo.jpg").number; },
        why);
    EXPECT_EQ(caseResult, ErrorNumber::PermissionDenied);

    folder.makeReadable();
    QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Photo.JPG"_s, u"b.txt"_s}));
}
