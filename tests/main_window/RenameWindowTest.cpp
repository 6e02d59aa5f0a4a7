// The rename command of the window, on real folders: the page stored first, hidden extensions
// put back, the confirmation and the prompts it shows, and the reload after it. What the pass
// does with each kind of row (swaps, cycles, names taken or not allowed) is the rename tests'
// table, run without a window; the window's cases keep to what the window adds.
#include "FolderTree.h"
#include "PageLines.h"
#include "WindowFixture.h"

#include "main_window/FileList.h"
#include "names/NameCodec.h"
#include "QtPrinters.h"
#include "RealMessageBox.h"
#include "UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <utility>

using namespace tolvane;

namespace {

const QString kConfirm = QStringLiteral("Rename Files|Are you sure you want to continue?");

// Messages with the confirmation's counts cut off, for tests about other things.
QStringList withoutCounts(QStringList shown)
{
    for (QString &message : shown) {
        if (message.startsWith(kConfirm))
            message = kConfirm;
    }
    return shown;
}

// Why a rename failed, as the last line of its prompt says.
const QString kTaken = QStringLiteral("Path/File access error: File exists");
const QString kGone = QStringLiteral("Path not found");

QString failureText(const QString &oldName, const QString &newName, const QString &why)
{
    return QStringLiteral("Error renaming:\r\n") + oldName + QStringLiteral("\r\n to \r\n") + newName
        + QStringLiteral("\r\n\r\nDo you want to continue?\r\n") + why;
}

// A failure prompt as WindowFixture::messages() gives it.
QString failure(const QString &oldName, const QString &newName, const QString &why)
{
    return QStringLiteral("Whoops|") + failureText(oldName, newName, why);
}

// A failure prompt expected: the names as shown and why.
struct Prompt {
    QString oldName;
    QString newName;
    QString why;
};

// A name from raw bytes, as the file list holds it (bytes that are not UTF-8 kept).
QString raw(const char *bytes)
{
    return decodeFileName(bytes);
}


struct RenameCase {
    const char *label;
    QStringList files;   // created in the folder; listed in this order
    QStringList page;    // the New Names page as typed (padded with empty lines)
    QStringList after;   // the folder afterwards, as tree() writes it
    QList<Prompt> prompts; // the failures, as shown
    QStringList folders{};          // empty subfolders created beside the files
    QStringList removedAfterLoad{}; // deleted once the window has listed them
    bool hideExtensions = false;
    int cancelAt = -1;              // the prompt answered with Cancel; OK to the others
};

void PrintTo(const RenameCase &c, std::ostream *os)
{
    *os << c.label;
}

std::vector<RenameCase> renameCases()
{
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    return {
        // Cancel at a prompt stops the pass, and the folder is read again all the same.
        {"CancelStopsThePass", {s("a.txt"), s("b.txt"), s("c.txt"), s("d.txt")},
         {s("a2.txt"), s("c.txt"), s("c2.txt"), s("a2.txt")},
         {s("a2.txt = a.txt"), s("b.txt = b.txt"), s("c.txt = c.txt"), s("d.txt = d.txt")},
         {{s("b.txt"), s("c.txt"), kTaken}}, {}, {}, false, 0},
        {"HiddenExtensionsGoBack", {s("a song.mp3"), s("b song.mp3"), s("README")},
         {QString(), s("tune"), s("read me")},
         {s(".mp3 = a song.mp3"), s("read me = README"), s("tune.mp3 = b song.mp3")}, {}, {}, {}, true},
        {"LinesPastTheEndAreIgnored", {s("a.txt"), s("b.txt")},
         {s("a.txt"), s("b2.txt"), s("ghost.txt"), s("a.txt"), QString(), s("x"), s("y"), s("z"),
          s("z"), s("z"), s("z"), s("z"), s("z"), s("z"), s("z"), s("z"), s("z"), s("z"), s("z"),
          s("z"), s("last.txt")},
         {s("a.txt = a.txt"), s("b2.txt = b.txt")}, {}},
        // The prompt names the files as the list shows them (a stray byte as U+FFFD) and says
        // why; OK goes on with the next row.
        {"BytesThatAreNotUtf8", {raw("caf\xe9.txt"), raw("na\xefve.txt")}, {s("cafe.txt"), s("cafe.txt")},
         {s("cafe.txt = ") + raw("caf\xe9.txt"), raw("na\xefve.txt = na\xefve.txt")},
         {{s("na\xef\xbf\xbdve.txt"), s("cafe.txt"), kTaken}}},
        // A file gone since the load is said to be not found, and the reload shows it gone.
        {"DeletedAfterLoad", {s("a.txt"), s("b.txt"), s("c.txt")}, {s("a2.txt"), s("b2.txt"), s("c2.txt")},
         {s("a2.txt = a.txt"), s("c2.txt = c.txt")}, {{s("b.txt"), s("b2.txt"), kGone}}, {}, {s("b.txt")}},
    };
}

class RenameWindow : public WindowFixture, public ::testing::WithParamInterface<RenameCase>
{
};

TEST_P(RenameWindow, LeavesTheFolderAsExpectedAndReloadsIt)
{
    const RenameCase &c = GetParam();
    a.createFolder(QStringLiteral("work"));
    for (const QString &file : c.files)
        a.createRawFile("work/" + encodeFileName(file), encodeFileName(file));
    for (const QString &folder : c.folders)
        a.createFolder(QStringLiteral("work/") + folder);
    start();
    open(a.filePath(QStringLiteral("work")));
    ASSERT_EQ(window->NameCount, c.files.size());
    for (int i = 0; i < c.files.size(); ++i)
        ASSERT_EQ(window->File1->List(i), c.files[i]) << i;
    if (c.hideExtensions)
        QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    setNewLines(padded(c.page));
    for (const QString &gone : c.removedAfterLoad)
        ASSERT_EQ(::unlink(encodeFileName(a.filePath(QStringLiteral("work/") + gone)).constData()), 0);

    QStringList expectedMessages{kConfirm};
    answer({MessageAnswer::Ok});
    for (int k = 0; k < c.prompts.size(); ++k) {
        expectedMessages.append(failure(c.prompts[k].oldName, c.prompts[k].newName, c.prompts[k].why));
        queueMessageAnswer(k == c.cancelAt ? MessageAnswer::Cancel : MessageAnswer::Ok);
    }
    const int loads = window->loadsStarted();
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);

    EXPECT_EQ(withoutCounts(messages()), expectedMessages);
    QStringList expectedTree{QStringLiteral("work/")};
    for (const QString &entry : c.after)
        expectedTree.append(QStringLiteral("work/") + entry);
    expectedTree.sort();
    EXPECT_EQ(tree(a.path()), expectedTree);
    EXPECT_EQ(tree(b.path()), QStringList());
    EXPECT_EQ(window->Abort, c.cancelAt >= 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Read again, also after a cancelled pass: the list is the folder as it is now (without
    // dot files), the table and page hold its names, and nothing typed is left behind.
    EXPECT_EQ(window->loadsStarted() - loads, 1);
    QStringList visible;
    for (const QString &entry : c.after) {
        if (!entry.endsWith(QLatin1Char('/')) && !entry.startsWith(QLatin1Char('.')))
            visible.append(entry.section(QStringLiteral(" = "), 0, 0));
    }
    visible.sort();
    QStringList listed;
    for (int i = 0; i < window->File1->listCount(); ++i)
        listed.append(window->File1->List(i));
    listed.sort();
    EXPECT_EQ(listed, visible);
    ASSERT_EQ(window->NameCount, visible.size());
    for (int i = 0; i < 21; ++i) {
        if (i >= window->NameCount) {
            EXPECT_EQ(window->NewNames[size_t(i)], QString()) << i;
        } else if (!c.hideExtensions) {
            EXPECT_EQ(window->NewNames[size_t(i)], window->File1->List(i)) << i;
        }
    }
    EXPECT_EQ(newLines().mid(window->NameCount), padded({}).mid(window->NameCount));
}

INSTANTIATE_TEST_SUITE_P(Folders, RenameWindow, ::testing::ValuesIn(renameCases()),
                         [](const ::testing::TestParamInfo<RenameCase> &info) {
                             return std::string(info.param.label);
                         });

using RenameCommand = WindowFixture;

TEST_F(RenameCommand, DeclinedConfirmationTouchesNothingAndKeepsTheEdits)
{
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "extensions hidden" : "extensions shown");
        const QString folder = hidden ? QStringLiteral("hidden") : QStringLiteral("shown");
        a.createFolder(folder);
        for (const char *name : {"notes.txt", "README", "song.mp3"})
            a.createRawFile(folder.toUtf8() + '/' + name, name);
        const QStringList before = tree(a.filePath(folder));
        if (!window)
            start();
        open(a.filePath(folder));
        ASSERT_EQ(window->NameCount, 3);
        if (hidden != window->chkHideExt->isChecked())
            QTest::mouseClick(window->chkHideExt, Qt::LeftButton);

        const QStringList typed = hidden
            ? QStringList{QStringLiteral("memo"), QStringLiteral("README"), QStringLiteral("tune")}
            : QStringList{QStringLiteral("memo.txt"), QStringLiteral("README"), QStringLiteral("tune.mp3")};
        setNewLines(padded(typed));
        answer({MessageAnswer::Cancel});
        QTest::mouseClick(window->cmdRename, Qt::LeftButton);

        EXPECT_EQ(withoutCounts(messages()), QStringList{kConfirm});
        EXPECT_EQ(tree(a.filePath(folder)), before);
        // Stored, and with the option set split again: bare names in the table and on the
        // page, the extensions beside them.
        EXPECT_EQ(QStringList(window->NewNames.begin(), window->NewNames.begin() + 3), typed);
        EXPECT_EQ(newLines(), padded(typed));
        EXPECT_EQ(window->chkHideExt->isChecked(), hidden);
        if (hidden) {
            EXPECT_EQ(QStringList(window->FileExts.begin(), window->FileExts.begin() + 3),
                      (QStringList{QStringLiteral("txt"), QString(), QStringLiteral("mp3")}));
            QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
            EXPECT_EQ(newLines().mid(0, 3),
                      (QStringList{QStringLiteral("memo.txt"), QStringLiteral("README"),
                                   QStringLiteral("tune.mp3")}));
        }
    }
}

TEST_F(RenameCommand, AFailedReloadLeavesHiddenExtensionsSplit)
{
    a.createFolder(QStringLiteral("work"));
    a.createRawFile("work/song.mp3", "song.mp3");
    start();
    open(a.filePath(QStringLiteral("work")));
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    ASSERT_EQ(newLines().first(), QStringLiteral("song"));

    // The folder goes away during the pass (another program, an unplugged disk): the reload
    // after it fails and is reported.
    ASSERT_EQ(::rename(QFile::encodeName(a.filePath(QStringLiteral("work"))).constData(),
                       QFile::encodeName(a.filePath(QStringLiteral("away"))).constData()), 0);
    answer({MessageAnswer::Ok, MessageAnswer::Ok});
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    const QStringList shown = withoutCounts(messages());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], kConfirm);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Whoops!|Error 76\r\n"))) << shown[1].toStdString();

    // The option is still set, so the table and the page hold the bare name.
    ASSERT_TRUE(window->chkHideExt->isChecked());
    EXPECT_EQ(window->NewNames[0], QStringLiteral("song"));
    EXPECT_EQ(newLines().first(), QStringLiteral("song"));

    // Once the folder is back, a pass with nothing changed must leave the file alone.
    ASSERT_EQ(::rename(QFile::encodeName(a.filePath(QStringLiteral("away"))).constData(),
                       QFile::encodeName(a.filePath(QStringLiteral("work"))).constData()), 0);
    answer({MessageAnswer::Ok});
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    EXPECT_EQ(withoutCounts(messages()), QStringList{kConfirm});
    EXPECT_EQ(tree(a.filePath(QStringLiteral("work"))), QStringList{QStringLiteral("song.mp3 = song.mp3")});
}

TEST_F(RenameCommand, AnOversizedFolderWithHiddenExtensionsRenamesNothingUntyped)
{
    a.createRawFile("song.mp3", "song.mp3");
    a.createFolder(QStringLiteral("over"));
    for (int i = 1; i <= 10001; ++i)
        a.createRawFile("over/" + QByteArray::number(i).rightJustified(5, '0') + ".txt", "x");
    start();
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    answer({MessageAnswer::Ok});
    open(a.filePath(QStringLiteral("over")));
    const QStringList refused = messages();
    ASSERT_EQ(refused.size(), 1);
    ASSERT_TRUE(refused.first().startsWith(QStringLiteral("Whoops!|Error 9\r\n")));
    // The first 10,000 are shown, without their extensions as the option says.
    EXPECT_EQ(newLines().first(), QStringLiteral("00001"));

    answer({MessageAnswer::Ok, MessageAnswer::Ok});
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    EXPECT_EQ(withoutCounts(messages()), (QStringList{kConfirm, refused.first()}));
    QStringList names = QDir(a.filePath(QStringLiteral("over"))).entryList(QDir::Files);
    names.sort();
    EXPECT_EQ(names.first(), QStringLiteral("00001.txt"));
    EXPECT_FALSE(names.contains(QStringLiteral("00001.txt.mp3")));
}

TEST_F(RenameCommand, ThePageOnScreenIsStoredFirst)
{
    for (int i = 1; i <= 30; ++i)
        a.createRawFile("f" + QByteArray::number(i).rightJustified(2, '0') + ".txt", "x");
    start();
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    window->vscOffset->setValue(9);
    QStringList page = newLines();
    ASSERT_EQ(page.first(), QStringLiteral("f10"));
    ASSERT_EQ(page.last(), QStringLiteral("f30"));
    page.first() = QStringLiteral("tenth");
    page.last() = QStringLiteral("last");
    setNewLines(page);

    answer({MessageAnswer::Ok});
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    EXPECT_EQ(withoutCounts(messages()), QStringList{kConfirm});
    const QStringList names = a.names();
    EXPECT_EQ(names.size(), 30);
    EXPECT_TRUE(names.contains(QStringLiteral("tenth.txt")));
    EXPECT_TRUE(names.contains(QStringLiteral("last.txt")));
    EXPECT_FALSE(names.contains(QStringLiteral("f10.txt")));
    EXPECT_FALSE(names.contains(QStringLiteral("f30.txt")));
}

TEST_F(RenameCommand, RealBoxesBlockThePassUntilAnswered)
{
    // This test answers the boxes itself, with its own time limit.
    watchdog->stop();
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        a.createRawFile(name, name);
    start();
    const QStringList before = tree(a.path());

    // OK to the confirmation, Cancel to the first failure: the rows after it are not tried.
    SeenBox confirm;
    SeenBox failed;
    whenBoxShows(confirm, [&](QMessageBox *box) {
        whenBoxShows(failed, [](QMessageBox *prompt) { prompt->button(QMessageBox::Cancel)->click(); });
        box->button(QMessageBox::Ok)->click();
    });
    setNewLines(padded({QStringLiteral("b.txt"), QStringLiteral("b.txt"), QStringLiteral("c2.txt")}));
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);

    ASSERT_TRUE(confirm.shown);
    EXPECT_EQ(confirm.title, QStringLiteral("Rename Files"));
    EXPECT_EQ(confirm.text, QStringLiteral("Are you sure you want to continue?\r\n"
                                           "1 file will be renamed; 1 is marked to fail."));
    ASSERT_TRUE(failed.shown);
    EXPECT_EQ(failed.title, QStringLiteral("Whoops"));
    EXPECT_EQ(failed.text, failureText(QStringLiteral("a.txt"), QStringLiteral("b.txt"), kTaken));
    for (const SeenBox *seen : {&confirm, &failed}) {
        EXPECT_EQ(seen->icon, QMessageBox::Warning);
        EXPECT_EQ(seen->buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_TRUE(seen->okIsDefault);
    }
    EXPECT_EQ(withoutCounts(messages()), (QStringList{kConfirm, failure(QStringLiteral("a.txt"), QStringLiteral("b.txt"), kTaken)}));
    EXPECT_EQ(tree(a.path()), before);
    EXPECT_TRUE(window->Abort);

    // Escape on the confirmation is a no: nothing is renamed.
    SeenBox escaped;
    whenBoxShows(escaped, [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    setNewLines(padded({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c2.txt")}));
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    EXPECT_TRUE(escaped.shown);
    EXPECT_EQ(withoutCounts(messages()), QStringList{kConfirm});
    EXPECT_EQ(tree(a.path()), before);

    // The next pass starts afresh although the last one was cancelled.
    SeenBox again;
    whenBoxShows(again, [](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    EXPECT_TRUE(again.shown);
    EXPECT_FALSE(window->Abort);
    EXPECT_EQ(tree(a.path()),
              (QStringList{QStringLiteral("a.txt = a.txt"), QStringLiteral("b.txt = b.txt"),
                           QStringLiteral("c2.txt = c.txt")}));
    watchdog->start();
}

// The confirmation says under its question what the marks know of the whole list: the rows
// to be renamed and those marked to fail, counted apart. Cancel renames nothing.
TEST_F(RenameCommand, TheConfirmationCountsTheRowsToRenameAndThoseMarkedToFail)
{
    watchdog->stop();
    const struct {
        const char *label;
        QStringList page;
        bool hideExtensions;
        const char *counts;
    } cases[] = {
        {"mixed", {QStringLiteral("a2.txt"), QStringLiteral("c.txt"), QStringLiteral("c.txt"), QString()}, false,
         "1 file will be renamed; 2 are marked to fail."},
        {"nothing changed", {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt"), QStringLiteral("d.txt")},
         false, "No file will be renamed."},
        {"a swap, both fail", {QStringLiteral("b.txt"), QStringLiteral("a.txt"), QStringLiteral("c.txt"), QStringLiteral("d.txt")},
         false, "No file will be renamed; 2 are marked to fail."},
        {"hidden extensions put back", {QStringLiteral("a"), QStringLiteral("b2"), QStringLiteral("c"), QStringLiteral("d")},
         true, "1 file will be renamed."},
    };
    for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        a.createRawFile(name, name);
    start();
    const QStringList before = tree(a.path());
    for (const auto &c : cases) {
        if (c.hideExtensions != window->chkHideExt->isChecked())
            QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
        setNewLines(padded(c.page));
        SeenBox confirm;
        whenBoxShows(confirm, [](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); });
        QTest::mouseClick(window->cmdRename, Qt::LeftButton);
        ASSERT_TRUE(confirm.shown) << c.label;
        EXPECT_EQ(confirm.text, QStringLiteral("Are you sure you want to continue?\r\n") + QLatin1String(c.counts))
            << c.label;
        EXPECT_EQ(tree(a.path()), before) << c.label;
    }

    // Every row of the list counts, not the page alone.
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    a.createFolder(QStringLiteral("many"));
    a.createFiles(numbered(QStringLiteral("many/f%1.txt"), 30));
    a.createFile(QStringLiteral("many/x f00030.txt")); // taken: the last row fails
    open(a.filePath(QStringLiteral("many")));
    QTest::mouseClick(window->txtType, Qt::LeftButton);
    QTest::keyClick(window->txtType, Qt::Key_A, Qt::ControlModifier);
    typeText(window->txtType, QStringLiteral("f*"));
    ASSERT_EQ(window->NameCount, 30);
    window->tabMain->setCurrentIndex(1);
    QTest::mouseClick(window->txtAddText, Qt::LeftButton);
    typeText(window->txtAddText, QStringLiteral("x "));
    QTest::mouseClick(window->cmdAddText, Qt::LeftButton);
    SeenBox confirm;
    whenBoxShows(confirm, [](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); });
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    ASSERT_TRUE(confirm.shown);
    EXPECT_EQ(confirm.text,
              QStringLiteral("Are you sure you want to continue?\r\n29 files will be renamed; 1 is marked to fail."));
    watchdog->start();
}

} // namespace
