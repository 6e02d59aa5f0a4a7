#include "platform/FileRename.h"

#include "names/NameCodec.h"
#include "platform/RenameSyscalls.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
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
        callLog << QStringLiteral("fstatat");
        return sys.fstatat(fd, name, st, flags);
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

void makeLink(const TestDir &dir, const char *target, const char *name)
{
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
    ASSERT_EQ(::symlink(target, path.constData()), 0) << name;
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
        makeLink(dir, "nowhere", "dangling");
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
    const QStringList fileRoute = callLog;
    EXPECT_FALSE(bool(folder.rename("full", "Full 2")));
    EXPECT_FALSE(bool(folder.rename("dangling", "still dangling")));

    EXPECT_EQ(state(dir), (QStringList{u"Full 2/ inner.txt"_s, u"b.txt = B"_s, u"c.txt = A"_s,
                                       u"empty/ "_s,
                                       u"still dangling -> "_s + dir.filePath(u"nowhere"_s)}));

    const QStringList expectedRoute[] = {
        {u"renameat2"_s},
        {u"renameat2"_s, u"linkat"_s, u"unlinkat"_s},
        {u"renameat2"_s, u"linkat"_s, u"fstatat"_s, u"renameat"_s},
    };
    EXPECT_EQ(fileRoute, expectedRoute[int(GetParam())]);
}

TEST_P(FileRenameModes, RefusesATakenName)
{
    const QStringList before = state(dir);
    const char *const cases[][2] = {
        {"a.txt", "b.txt"},    {"b.txt", "a.txt"}, // neither half of a swap goes through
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

TEST(FileRename, UndoesTheNewLinkWhenTheOldNameCannotGo)
{
    TestDir dir;
    dir.createFile(QStringLiteral("a.txt"), "A");
    RenameSyscalls calls = loggedCalls(Mode::NoReplaceUnsupported);
    calls.unlinkat = [](int fd, const char *name, int flags) {
        callLog << QStringLiteral("unlinkat ") + QString::fromUtf8(name);
        if (qstrcmp(name, "a.txt") == 0) {
            errno = EBUSY;
            return -1;
        }
        return sys.unlinkat(fd, name, flags);
    };
    const CallsScope scope(calls);
    EXPECT_TRUE(bool(RenameFolder(dir.path()).rename("a.txt", "b.txt")));
    EXPECT_EQ(state(dir), QStringList{u"a.txt = A"_s});
    EXPECT_EQ(callLog, (QStringList{u"renameat2"_s, u"linkat"_s, u"unlinkat a.txt"_s,
                                    u"unlinkat b.txt"_s}));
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
