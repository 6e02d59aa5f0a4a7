// The journal of renames on real folders: the plan on disk before the first rename, undo in
// reverse order that never replaces, and recovery of passes killed in the middle of a rename.
#include "platform/RenameJournal.h"

#include "names/NameCodec.h"
#include "platform/FileRename.h"
#include "platform/RenameSyscalls.h"
#include "support/DiskImage.h"
#include "support/FolderTree.h"
#include "support/QtPrinters.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tolvane;
using namespace Qt::StringLiterals;

namespace {

const RenameSyscalls sys = systemRenameSyscalls();

FolderIdentity identityOf(const QString &path)
{
    struct stat st {};
    if (::stat(encodeFileName(path).constData(), &st) != 0)
        return {};
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

std::vector<PlannedRename> planOf(const QList<std::pair<QByteArray, QByteArray>> &rows)
{
    std::vector<PlannedRename> planned;
    for (const auto &[from, to] : rows)
        planned.push_back({from, to});
    return planned;
}

// Runs a pass as the window does: the plan first, then each row, its outcome appended.
void runPass(const QString &journalDir, const QString &folder, const std::vector<PlannedRename> &rows)
{
    JournalWriter journal;
    ASSERT_FALSE(journal.begin(journalDir, folder, identityOf(folder), rows));
    RenameFolder renamer(folder, identityOf(folder));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (const SysError error = renamer.rename(rows[i].oldName, rows[i].newName, journal.privateNameOf(int(i))))
            journal.failed(int(i), error.number);
        else
            journal.renamed(int(i));
    }
    journal.finish();
}

class RenameJournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        files.createFolder(u"f"_s);
        m_folder = files.filePath(u"f"_s);
    }
    void TearDown() override { setRenameSyscalls(sys); }

    QString folder() const { return m_folder; }
    QString journalDir() const { return state.filePath(u"tolvane"_s); }
    // Files named as given, each holding its own name.
    void create(const QStringList &names) const
    {
        for (const QString &name : names) {
            QFile file(m_folder + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::NewOnly)) << name.toStdString();
            file.write(name.toUtf8());
        }
    }
    std::vector<JournalSummary> passes() const
    {
        JournalIndex index(journalDir());
        return index.refresh();
    }
    // Undoes the newest pass of the folder, as the window does.
    UndoReport undoNewest()
    {
        const FolderHere here = folderHere(folder());
        for (const JournalSummary &summary : passes()) {
            if (summary.end != PassEnd::Undone && passOfFolder(summary.head, here)) {
                LockedJournal journal;
                const SysError error = journal.open(summary);
                EXPECT_FALSE(error) << error.description.toStdString();
                return undoPass(journal, folder(), identityOf(folder()));
            }
        }
        ADD_FAILURE() << "no pass to undo";
        return {};
    }

    TestDir files, state;
    QString m_folder; // the folder of the passes: "f" in files, or on a disk image
};

TEST_F(RenameJournalTest, ThePlanIsOnDiskBeforeTheFirstRenameWithEachFilesIdentity)
{
    create({u"a"_s, u"b"_s});
    JournalWriter journal;
    ASSERT_FALSE(journal.begin(journalDir(), folder(), identityOf(folder()), planOf({{"a", "x y%"}, {"b", "\xff\n"}})));
    // Read back by another reader while the pass holds it, before any rename.
    QFile file(journal.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ParsedJournal parsed = parseJournal(file.readAll());
    ASSERT_TRUE(parsed.fault.isEmpty()) << parsed.fault.toStdString();
    ASSERT_EQ(parsed.pass.rows.size(), 2u);
    EXPECT_EQ(parsed.pass.rows[0].newName, QByteArray("x y%"));
    EXPECT_EQ(parsed.pass.rows[1].newName, QByteArray("\xff\n"));
    EXPECT_EQ(parsed.pass.folderPath, encodeFileName(folder()));
    struct stat st {};
    ASSERT_EQ(::stat(encodeFileName(folder() + u"/b"_s).constData(), &st), 0);
    EXPECT_EQ(parsed.pass.rows[1].identity.inode, st.st_ino);
    EXPECT_EQ(parsed.pass.rows[1].identity.device, st.st_dev);
    EXPECT_TRUE(journalLocked(journal.path()));
    EXPECT_EQ(QFileInfo(journal.path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(RenameJournalTest, APassThatRenamesNothingLeavesNothing)
{
    create({u"a"_s, u"b"_s});
    runPass(journalDir(), folder(), planOf({{"a", "b"}, {"gone", "c"}}));
    EXPECT_TRUE(passes().empty());
    EXPECT_EQ(tree(folder()), (QStringList{u"a = a"_s, u"b = b"_s}));
}

TEST_F(RenameJournalTest, UndoOfAChainGoesInReverseOrder)
{
    create({u"a"_s, u"b"_s, u"c"_s});
    runPass(journalDir(), folder(), planOf({{"a", "z"}, {"b", "a"}, {"c", "b"}}));
    ASSERT_EQ(tree(folder()), (QStringList{u"a = b"_s, u"b = c"_s, u"z = a"_s}));
    const UndoReport report = undoNewest();
    EXPECT_EQ(report.undone, 3);
    EXPECT_TRUE(report.left.isEmpty()) << report.left.join(u'\n').toStdString();
    EXPECT_EQ(tree(folder()), (QStringList{u"a = a"_s, u"b = b"_s, u"c = c"_s}));
    ASSERT_EQ(passes().size(), 1u);
    EXPECT_EQ(passes().front().end, PassEnd::Undone);
}

struct UndoCase {
    const char *label;
    QStringList files;
    QList<std::pair<QByteArray, QByteArray>> rows;
    std::function<void(const TestDir &)> meanwhile; // what another program does after the pass
    QStringList after;
    int undone;
    int left;
};

void PrintTo(const UndoCase &c, std::ostream *os)
{
    *os << c.label;
}

class UndoCases : public RenameJournalTest, public ::testing::WithParamInterface<UndoCase>
{
};

TEST_P(UndoCases, NeverReplacesAndLeavesChangedFiles)
{
    const UndoCase &c = GetParam();
    create(c.files);
    runPass(journalDir(), folder(), planOf(c.rows));
    if (c.meanwhile)
        c.meanwhile(files);
    const UndoReport report = undoNewest();
    EXPECT_EQ(tree(folder()), c.after);
    EXPECT_EQ(report.undone, c.undone);
    EXPECT_EQ(report.left.size(), c.left) << report.left.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UndoCases,
    ::testing::Values(
        UndoCase{"SomeRowsFailed", {u"a"_s, u"b"_s, u"c"_s},
                 {{"a", "x"}, {"b", "c"}, {"c", "y"}}, {},
                 {u"a = a"_s, u"b = b"_s, u"c = c"_s}, 2, 0},
        UndoCase{"OldNameTakenMeanwhile", {u"a"_s, u"b"_s}, {{"a", "x"}, {"b", "y"}},
                 [](const TestDir &d) { d.createFile(u"f/a"_s, "new a"); },
                 {u"a = new a"_s, u"b = b"_s, u"x = a"_s}, 1, 1},
        UndoCase{"ReplacedMeanwhile", {u"a"_s, u"b"_s}, {{"a", "x"}, {"b", "y"}},
                 [](const TestDir &d) { // saved over, as editors save
                     d.createFile(u"f/x.new"_s, "other");
                     ::rename(encodeFileName(d.filePath(u"f/x.new"_s)).constData(),
                              encodeFileName(d.filePath(u"f/x"_s)).constData());
                 },
                 {u"b = b"_s, u"x = other"_s}, 1, 1},
        UndoCase{"RenamedAwayMeanwhile", {u"a"_s, u"b"_s}, {{"a", "x"}, {"b", "y"}},
                 [](const TestDir &d) { QDir(d.filePath(u"f"_s)).rename(u"y"_s, u"w"_s); },
                 {u"a = a"_s, u"w = b"_s}, 1, 1}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(RenameJournalTest, TwoUndosTakeThePassesNewestFirst)
{
    create({u"a"_s});
    runPass(journalDir(), folder(), planOf({{"a", "b"}}));
    runPass(journalDir(), folder(), planOf({{"b", "c"}}));
    ASSERT_EQ(tree(folder()), QStringList{u"c = a"_s});
    EXPECT_EQ(undoNewest().undone, 1);
    EXPECT_EQ(tree(folder()), QStringList{u"b = a"_s});
    EXPECT_EQ(undoNewest().undone, 1);
    EXPECT_EQ(tree(folder()), QStringList{u"a = a"_s});
}

TEST_F(RenameJournalTest, KeepsTheLastPassesButNeverOneThatIsLocked)
{
    create({u"n0"_s});
    // The oldest pass stays running (its lock held) while many more are made.
    JournalWriter running;
    ASSERT_FALSE(running.begin(journalDir(), folder(), identityOf(folder()), planOf({{"n0", "m"}})));
    running.renamed(0);
    for (int i = 0; i < kJournalPasses + 5; ++i)
        runPass(journalDir(), folder(), planOf({{"n" + QByteArray::number(i), "n" + QByteArray::number(i + 1)}}));
    const std::vector<JournalSummary> kept = passes();
    EXPECT_EQ(kept.size(), size_t(kJournalPasses));
    EXPECT_TRUE(QFile::exists(running.path()));
    EXPECT_EQ(kept.back().path, running.path());
}

TEST_F(RenameJournalTest, ARunningPassCannotBeTakenByAnother)
{
    create({u"a"_s});
    JournalWriter running;
    ASSERT_FALSE(running.begin(journalDir(), folder(), identityOf(folder()), planOf({{"a", "b"}})));
    ASSERT_EQ(passes().size(), 1u);
    LockedJournal other;
    EXPECT_TRUE(other.open(passes().front()));
    EXPECT_TRUE(journalLocked(passes().front().path));
    running.renamed(0);
    running.finish();
    EXPECT_FALSE(journalLocked(passes().front().path));
    EXPECT_FALSE(other.open(passes().front()));
}

TEST_F(RenameJournalTest, ADamagedFileIsToldAndLeftInPlace)
{
    create({u"a"_s, u"b"_s});
    runPass(journalDir(), folder(), planOf({{"a", "x"}, {"b", "y"}}));
    const QString path = passes().front().path;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bytes[bytes.indexOf("row ") + 6] ^= 0x01; // a digit of the first row's device changes
    file.seek(0);
    file.write(bytes);
    file.close();
    const JournalSummary summary = passes().front();
    LockedJournal journal;
    const SysError error = journal.open(summary);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error.description.contains(path)) << error.description.toStdString();
    EXPECT_TRUE(error.description.contains(u"checksum"_s)) << error.description.toStdString();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(tree(folder()), (QStringList{u"x = a"_s, u"y = b"_s}));
}

// --- Passes killed in the middle --------------------------------------------------------

// The child's end of a pipe: a hook writes to it when the pass reaches the point where the
// parent kills it, then waits to be killed.
int g_signalFd = -1;
int g_countdown = 0;

void tellParentAndWait()
{
    const char byte = 'k';
    (void)!::write(g_signalFd, &byte, 1);
    for (;;)
        ::pause();
}

// Whether a call moves or links a user's file to a private name (the probe of links links one
// private name to another).
bool toPrivateName(const char *from, const char *to)
{
    return QByteArrayView(to).startsWith(".tolvane-") && !QByteArrayView(from).startsWith(".tolvane-");
}

enum class KillPoint {
    Parked,        // no no-replace renames, links: the file is under its new name and its private
                   // one, which is not yet gone
    LinkedTwice,   // no no-replace renames: the new name is linked, the old one not yet gone
    AfterRenames,  // no-replace renames: between two rows, outcomes not yet written
    Reserved,      // neither: the new name is reserved by an empty file, the file not yet moved over it
};

RenameSyscalls callsKilledAt(KillPoint point)
{
    RenameSyscalls calls = sys;
    if (point != KillPoint::AfterRenames) {
        calls.renameat2 = [](int, const char *, int, const char *, unsigned int) {
            errno = EINVAL;
            return -1;
        };
    }
    switch (point) {
    case KillPoint::Parked:
        // The file may be parked by a rename or by a link; either way the pass dies with it
        // under its private name.
        calls.renameat = [](int a, const char *from, int b, const char *to) {
            const int result = sys.renameat(a, from, b, to);
            if (result == 0 && toPrivateName(from, to) && --g_countdown == 0)
                tellParentAndWait();
            return result;
        };
        calls.linkat = [](int a, const char *from, int b, const char *to, int flags) {
            const int result = sys.linkat(a, from, b, to, flags);
            if (result == 0 && toPrivateName(from, to) && --g_countdown == 0)
                tellParentAndWait();
            return result;
        };
        break;
    case KillPoint::LinkedTwice:
        calls.linkat = [](int a, const char *from, int b, const char *to, int flags) {
            const int result = sys.linkat(a, from, b, to, flags);
            if (result == 0 && !QByteArrayView(to).startsWith(".tolvane-") && --g_countdown == 0)
                tellParentAndWait();
            return result;
        };
        break;
    case KillPoint::Reserved:
        calls.linkat = [](int, const char *, int, const char *, int) {
            errno = EPERM;
            return -1;
        };
        calls.renameat = [](int a, const char *from, int b, const char *to) {
            if (!QByteArrayView(to).startsWith(".tolvane-") && --g_countdown == 0)
                tellParentAndWait();
            return sys.renameat(a, from, b, to);
        };
        break;
    case KillPoint::AfterRenames:
        calls.renameat2 = [](int a, const char *from, int b, const char *to, unsigned int flags) {
            const int result = sys.renameat2(a, from, b, to, flags);
            if (result == 0 && --g_countdown == 0)
                tellParentAndWait();
            return result;
        };
        break;
    }
    return calls;
}

// Runs a pass in a child process and kills it with SIGKILL at the point given, on the row
// given (counted from 1).
void runKilledPass(const QString &journalDir, const QString &folder, const std::vector<PlannedRename> &rows,
                   KillPoint point, int row)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        g_signalFd = fds[1];
        g_countdown = row;
        setRenameSyscalls(callsKilledAt(point));
        JournalWriter journal;
        if (journal.begin(journalDir, folder, identityOf(folder), rows))
            ::_exit(2);
        RenameFolder renamer(folder, identityOf(folder));
        renamer.setPlaceholderObserver(placeholderJournal(journal));
        for (size_t i = 0; i < rows.size(); ++i) {
            if (const SysError error = renamer.rename(rows[i].oldName, rows[i].newName, journal.privateNameOf(int(i))))
                journal.failed(int(i), error.number);
            else
                journal.renamed(int(i));
        }
        ::_exit(3); // the kill point was never reached
    }
    ::close(fds[1]);
    char byte = 0;
    const ssize_t got = ::read(fds[0], &byte, 1);
    ::close(fds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, 1) << "the pass ended before it was killed, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status));
}

// What the user answers when recovery is offered after the "restart".
enum class Recovery { ToOldNames, ToNewNames, Later };

struct CrashCase {
    const char *label;
    KillPoint point;
    int row;
    Recovery recovery;
    QStringList afterRecovery;
};

void PrintTo(const CrashCase &c, std::ostream *os)
{
    *os << c.label;
}

class KilledPass : public RenameJournalTest, public ::testing::WithParamInterface<CrashCase>
{
};

TEST_P(KilledPass, RecoveryBringsEveryFileBackAndUndoTheRest)
{
    const CrashCase &c = GetParam();
    create({u"f1"_s, u"f2"_s, u"f3"_s, u"f4"_s, u"f5"_s});
    // A chain too: f5 takes the name f1 had.
    runKilledPass(journalDir(), folder(),
                  planOf({{"f1", "g1"}, {"f2", "g2"}, {"f3", "g3"}, {"f4", "g4"}, {"f5", "f1"}}), c.point, c.row);

    const std::vector<JournalSummary> found = passes();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().end, PassEnd::CutShort);
    EXPECT_FALSE(journalLocked(found.front().path));
    {
        // The survey holds the pass's lock until the user has answered.
        RecoverySurvey survey = surveyPass(found.front());
        ASSERT_FALSE(survey.error) << survey.error.description.toStdString();
        if (c.recovery != Recovery::Later)
            recoverPass(survey, c.recovery == Recovery::ToNewNames);
    }
    // Every file under its old or new name: none lost, none replaced, none under a private
    // name, no empty file left reserving a name.
    EXPECT_EQ(tree(folder()), c.afterRecovery);

    // Undo after the "restart": every file back under its old name.
    undoNewest();
    EXPECT_EQ(tree(folder()), (QStringList{u"f1 = f1"_s, u"f2 = f2"_s, u"f3 = f3"_s, u"f4 = f4"_s, u"f5 = f5"_s}));
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, KilledPass,
    ::testing::Values(
        CrashCase{"ParkedUnderItsPrivateNameBackToOld", KillPoint::Parked, 2, Recovery::ToOldNames,
                  {u"f2 = f2"_s, u"f3 = f3"_s, u"f4 = f4"_s, u"f5 = f5"_s, u"g1 = f1"_s}},
        CrashCase{"ParkedUnderItsPrivateNameOnToNew", KillPoint::Parked, 2, Recovery::ToNewNames,
                  {u"f3 = f3"_s, u"f4 = f4"_s, u"f5 = f5"_s, u"g1 = f1"_s, u"g2 = f2"_s}},
        // The last row parked: f1 (renamed to g1 by the first row) is the name it goes on to.
        CrashCase{"ParkedInAChainOnToNew", KillPoint::Parked, 5, Recovery::ToNewNames,
                  {u"f1 = f5"_s, u"g1 = f1"_s, u"g2 = f2"_s, u"g3 = f3"_s, u"g4 = f4"_s}},
        CrashCase{"LinkedUnderBothNamesBackToOld", KillPoint::LinkedTwice, 2, Recovery::ToOldNames,
                  {u"f2 = f2"_s, u"f3 = f3"_s, u"f4 = f4"_s, u"f5 = f5"_s, u"g1 = f1"_s}},
        CrashCase{"LinkedUnderBothNamesOnToNew", KillPoint::LinkedTwice, 2, Recovery::ToNewNames,
                  {u"f3 = f3"_s, u"f4 = f4"_s, u"f5 = f5"_s, u"g1 = f1"_s, u"g2 = f2"_s}},
        CrashCase{"BetweenReservationAndMoveBackToOld", KillPoint::Reserved, 3, Recovery::ToOldNames,
                  {u"f3 = f3"_s, u"f4 = f4"_s, u"f5 = f5"_s, u"g1 = f1"_s, u"g2 = f2"_s}},
        CrashCase{"BetweenReservationAndMoveOnToNew", KillPoint::Reserved, 3, Recovery::ToNewNames,
                  {u"f3 = f3"_s, u"f4 = f4"_s, u"f5 = f5"_s, u"g1 = f1"_s, u"g2 = f2"_s}},
        CrashCase{"BetweenNoReplaceRenames", KillPoint::AfterRenames, 3, Recovery::ToOldNames,
                  {u"f4 = f4"_s, u"f5 = f5"_s, u"g1 = f1"_s, u"g2 = f2"_s, u"g3 = f3"_s}},
        // Recovery declined (nothing was on its way): Undo alone takes the pass back.
        CrashCase{"BetweenNoReplaceRenamesUndoneWithoutRecovery", KillPoint::AfterRenames, 3, Recovery::Later,
                  {u"f4 = f4"_s, u"f5 = f5"_s, u"g1 = f1"_s, u"g2 = f2"_s, u"g3 = f3"_s}}),
    [](const auto &info) { return std::string(info.param.label); });

// Recovery asks the user first: a program that saves over the name about to go meanwhile keeps
// its save.
TEST_F(RenameJournalTest, ASaveOverTheNameAboutToGoIsKept)
{
    create({u"f1"_s, u"f2"_s, u"f3"_s});
    runKilledPass(journalDir(), folder(), planOf({{"f1", "g1"}, {"f2", "g2"}, {"f3", "g3"}}), KillPoint::LinkedTwice, 2);
    const std::vector<JournalSummary> found = passes();
    ASSERT_EQ(found.size(), 1u);
    RecoverySurvey survey = surveyPass(found.front());
    ASSERT_EQ(survey.twiceNamedRows, std::vector<int>{1});
    // While the question is up, an editor saves over g2, as editors do: a new file renamed over it.
    create({u"g2.saving"_s});
    ASSERT_EQ(::rename(encodeFileName(folder() + u"/g2.saving"_s).constData(), encodeFileName(folder() + u"/g2"_s).constData()), 0);
    recoverPass(survey, false);
    EXPECT_EQ(tree(folder()), (QStringList{u"f2 = f2"_s, u"f3 = f3"_s, u"g1 = f1"_s, u"g2 = g2.saving"_s}));
}

// On ntfs-3g, a FUSE disk whose links keep a file but whose numbers are the mount's own, files
// are known by their size and times; a pass killed between the link of a new name and the
// removal of the old one leaves the file under both, and recovery keeps the one asked for. A
// file that only looks like another (g3 beside f3, which the pass was to name g3) is not
// taken for a second name of it.
class KilledPassOnNtfs : public RenameJournalTest, public ::testing::WithParamInterface<CrashCase>
{
protected:
    void SetUp() override
    {
        disk.emplace(files, DiskImage::Kind::Ntfs);
        if (!disk->mounted())
            GTEST_SKIP() << "no NTFS disk through FUSE here: " << disk->why().toStdString();
        m_folder = disk->path() + u"/f"_s;
        ASSERT_TRUE(QDir().mkdir(m_folder));
    }

    std::optional<DiskImage> disk;
};

TEST_P(KilledPassOnNtfs, RecoveryLeavesEachFileUnderOneName)
{
    const CrashCase &c = GetParam();
    create({u"f1"_s, u"f2"_s, u"f3"_s, u"f4"_s, u"f5"_s, u"g3"_s});
    const QDateTime sameTime = QDateTime::fromSecsSinceEpoch(1700000000);
    for (const QString &name : {u"f3"_s, u"g3"_s}) {
        QFile file(folder() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(sameTime, QFileDevice::FileModificationTime));
    }
    // The disk as a user brings it, its files written before it was plugged in: the journal
    // takes a file's size and times as the system knows them, which for a file written in
    // the last second may be its former ones.
    ASSERT_TRUE(disk->unmount() && disk->mount()) << disk->why().toStdString();
    runKilledPass(journalDir(), folder(),
                  planOf({{"f1", "g1"}, {"f2", "g2"}, {"f3", "g3"}, {"f4", "g4"}, {"f5", "f1"}}), c.point, c.row);
    const std::vector<JournalSummary> found = passes();
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found.front().head.basis, IdentityBasis::Attributes);
    EXPECT_EQ(tree(folder()).size(), 7) << "the file of row " << c.row << " is under both names";
    {
        RecoverySurvey survey = surveyPass(found.front());
        ASSERT_FALSE(survey.error) << survey.error.description.toStdString();
        EXPECT_EQ(survey.twiceNamedRows, std::vector<int>{c.row - 1});
        recoverPass(survey, c.recovery == Recovery::ToNewNames);
    }
    EXPECT_EQ(tree(folder()), c.afterRecovery);
    // Undo takes back the first rows and leaves g3, whose old name f3 is taken.
    undoNewest();
    EXPECT_EQ(tree(folder()),
              (QStringList{u"f1 = f1"_s, u"f2 = f2"_s, u"f3 = f3"_s, u"f4 = f4"_s, u"f5 = f5"_s, u"g3 = g3"_s}));
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, KilledPassOnNtfs,
    ::testing::Values(
        CrashCase{"LinkedUnderBothNamesBackToOld", KillPoint::LinkedTwice, 2, Recovery::ToOldNames,
                  {u"f2 = f2"_s, u"f3 = f3"_s, u"f4 = f4"_s, u"f5 = f5"_s, u"g1 = f1"_s, u"g3 = g3"_s}},
        CrashCase{"LinkedUnderBothNamesOnToNew", KillPoint::LinkedTwice, 2, Recovery::ToNewNames,
                  {u"f3 = f3"_s, u"f4 = f4"_s, u"f5 = f5"_s, u"g1 = f1"_s, u"g2 = f2"_s, u"g3 = g3"_s}}),
    [](const auto &info) { return std::string(info.param.label); });

// --- A full disk ------------------------------------------------------------------------

TEST_F(RenameJournalTest, AFullDiskStopsThePassBeforeItStarts)
{
    state.createFolder(u"small"_s);
    const QByteArray small = encodeFileName(state.filePath(u"small"_s));
    if (::mount("tolvane-test", small.constData(), "tmpfs", 0, "size=8k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    const auto unmount = qScopeGuard([&] { ::umount2(small.constData(), MNT_DETACH); });
    QStringList names;
    std::vector<PlannedRename> rows;
    for (int i = 0; i < 200; ++i) {
        names.append(u"file %1 with a long name to fill the plan"_s.arg(i));
        rows.push_back({encodeFileName(names.last()), encodeFileName(names.last() + u" renamed"_s)});
    }
    create(names);
    JournalWriter journal;
    const SysError error = journal.begin(state.filePath(u"small/tolvane"_s), folder(), identityOf(folder()), rows);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error.description.contains(u"No space left on device"_s)) << error.description.toStdString();
    EXPECT_FALSE(journal.isOpen());
    EXPECT_TRUE(QDir(state.filePath(u"small/tolvane"_s)).entryList(QDir::Files).isEmpty());
}

} // namespace
