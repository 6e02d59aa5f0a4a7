/*
 * Tests that drive the main window through WindowFixture: each one creates files and folders in
 * the fixture's places a and b, calls start() to build the window, then acts as a person would
 * (clicks, keys, typed text, a chosen drive). It then compares the window's fields (NameCount,
 * NewNames, Offset, LastDrive, CurrentFrame) and the visible lines of the two name boxes with what
 * is expected. A message box is scripted with answer() before the step that raises it, and the
 * texts it showed are read back with messages() afterwards. Some tests show the window first,
 * because clicks, hovering and focus need it on screen.
 */
#include "PageLines.h"
#include "UserInput.h"
#include "WindowFixture.h"

#include "about/frmAbout.h"
#include "main_window/DriveChooser.h"
#include "main_window/FileList.h"
#include "main_window/FolderChooser.h"
#include "main_window/NameBox.h"
#include "platform/Volumes.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QTabBar>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include <unistd.h>


using namespace tolvane;

namespace {

// The tip a person sees when the pointer rests over the middle of widget; empty when none shows.
QString toolTipShownOver(QWidget *widget)
{
    const QPoint middle = widget->rect().center();
    QTest::mouseMove(widget, middle);
    // The event goes up to the parents while none takes it; one that shows a tip takes it.
    QHelpEvent hover(QEvent::ToolTip, middle, widget->mapToGlobal(middle));
    QApplication::sendEvent(widget, &hover);
    // Acceptance is checked as well as visibility, so a tip still showing from the control hovered
    // before is not read as this control's tip; a control with no tip then yields an empty string,
    // which matches an empty tip in the table below.
    return hover.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

using MainWindow = WindowFixture;

TEST_F(MainWindow, StartsAtTheRootOfTheCurrentPlaceWithItsDesignTimeSettings)
{
    // The hidden file and the folder are there to be left out: only the two plain files are
    // counted, and b.txt is created first but listed second, so the list is sorted rather than
    // kept in creation order.
    a.createFiles({QStringLiteral("b.txt"), QStringLiteral("a.txt"), QStringLiteral(".hidden")});
    a.createFolder(QStringLiteral("sub"));
    start();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tolvane"));
    // The program's own picture, compiled in, at the size title and task bars draw.
    EXPECT_EQ(window->windowIcon().availableSizes(), QList<QSize>{QSize(64, 64)});
    EXPECT_EQ(window->lblVersion->text(), QStringLiteral("Ver. 1.017  (11/Apr/2002)"));
    EXPECT_EQ(window->Drive1->drive(), driveA());
    EXPECT_EQ(window->Dir1->path(), a.path());
    EXPECT_EQ(window->LastDrive, driveA());
    EXPECT_EQ(window->loadsStarted(), 1); // started at the root: no nested load
    EXPECT_EQ(window->NameCount, 2);
    EXPECT_EQ(oldLines(), padded({QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    // Before any edit, the new names repeat the old ones line for line.
    EXPECT_EQ(newLines(), oldLines());
    EXPECT_TRUE(messages().isEmpty());

    EXPECT_EQ(window->txtType->text(), QStringLiteral("*"));
    EXPECT_FALSE(window->chkHideExt->isChecked());
    EXPECT_TRUE(window->chkAddNumbers->isChecked());
    EXPECT_TRUE(window->optAddText[0]->isChecked());
    EXPECT_TRUE(window->optAddNumbers[0]->isChecked());
    // With 2 files the list fits on one page, so the scroll bar has nowhere to go; its page step
    // of 21 is the number of rows a page shows, the same 21 the paging tests below rely on.
    EXPECT_FALSE(window->vscOffset->isEnabled());
    EXPECT_EQ(window->vscOffset->pageStep(), 21);
    // CurrentFrame is 0 until a tab is chosen; once one is, it holds the tab's index plus one, as
    // the tab test below shows.
    EXPECT_EQ(window->CurrentFrame, 0);
    // 26 pixels taller than the first design for the operation panels' second row, and 30
    // more for a row below the foot for Undo last rename.
    EXPECT_EQ(window->size(), QSize(640, 516));

    // What a person reads on the window, and sees on hovering each control: on the panel its
    // tab shows (clicked as a person clicks it), the control is on screen with its caption,
    // and hovering it shows its tip, or none.
    window->show();
    // Waiting until the window is exposed lets the clicks and the hover events below reach widgets
    // that are really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // name is the widget's object name, and array members use the form optAddText(0); caption is
    // compared with the widget's text property; an empty tip means no tip may show.
    const struct {
        const char *name;
        const char *caption;
        const char *tip;
    } controls[] = {
        {"cmdRename", "Rename files", "GO!"},
        {"cmdHelp", "About/Help", ""},
        {"cmdUndo", "&Undo last rename", "Put the files of the last rename in this folder back"},
        {"cmdReplace", "Replace", "Search and replace"},
        {"cmdAddText", "Add", "Search and replace"},
        {"cmdAddNumbers", "Add", "Search and replace"},
        {"txtType", "*", "File Types (eg *.txt,*.mp3)"},
        {"txtFind", "", "Replace this text"},
        {"txtReplace", "", "Replace with this"},
        {"txtAddText", "", "Replace this text"},
        {"chkAddNumbers", "Leading Zeros", "eg. 01, 02,... 10, 11"},
        {"chkHideExt", "Hide File Ext.", ""},
        {"optAddText(0)", "Before", ""},
        {"optAddText(1)", "After", ""},
        {"optAddNumbers(0)", "Before", ""},
        {"optAddNumbers(1)", "After", ""},
        {"Label1", "Origional Names", ""},
        {"Label3", "New Names", ""},
        {"Label5", "> > > > > > > > > > > > > > > > > > > > >", ""},
    };
    for (const auto &control : controls) {
        auto *widget = window->findChild<QWidget *>(QLatin1String(control.name));
        ASSERT_NE(widget, nullptr) << control.name;
        // fraTab is numbered from 1 while the tab bar counts from 0, so a control inside fraTab[2]
        // gets tab 1 clicked; a control outside every panel clicks no tab.
        for (int k = 1; k <= 4; ++k) {
            if (window->fraTab[size_t(k)]->isAncestorOf(widget)) {
                QTabBar *tabs = window->tabMain->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(k - 1).center());
            }
        }
        EXPECT_TRUE(widget->isVisible()) << control.name;
        // Widgets with no text property give an empty QVariant, which reads as an empty string, so
        // labels, boxes and buttons share one check; an ampersand stays in the caption as typed.
        EXPECT_EQ(widget->property("text").toString(), QLatin1String(control.caption)) << control.name;
        EXPECT_EQ(toolTipShownOver(widget), QLatin1String(control.tip)) << control.name;
    }
    // These controls need only exist; they have no caption or tip to check.
    for (const char *name : {"Dir1", "Drive1", "File1", "txtOldNames", "txtNewNames", "vscOffset",
                             "tabMain", "fraTab(1)", "fraTab(2)", "fraTab(3)", "Picture1",
                             "Picture2", "Picture3", "Picture4", "Command1", "Command2", "Command3",
                             "lblVersion", "Label4"}) {
        EXPECT_NE(window->findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    }
    // A doubled ampersand is how a tab shows one literal ampersand instead of marking a shortcut.
    EXPECT_EQ(window->tabMain->tabText(0), QStringLiteral("Search && Replace"));
    // File1 is never shown, yet it still holds the listed files: its count of 2 matches NameCount.
    EXPECT_EQ(window->File1->property("ListCount").toInt(), 2);
    EXPECT_FALSE(window->File1->isVisible());
}

TEST_F(MainWindow, StartedInASubfolderLoadsTheRootTwice)
{
    // The current directory is set two levels below a before start().
    a.createFolder(QStringLiteral("deep/er"));
    a.createFile(QStringLiteral("top.txt"));
    QDir::setCurrent(a.filePath(QStringLiteral("deep/er")));
    start();
    EXPECT_EQ(window->Dir1->path(), a.path());
    // Starting at a's root counted one load; starting from a subfolder counts two, and the list
    // still shows a's own top.txt.
    EXPECT_EQ(window->loadsStarted(), 2);
    EXPECT_EQ(oldLines().first(), QStringLiteral("top.txt"));
}

TEST_F(MainWindow, OpeningAFolderLoadsItOnceAndChoosingAPlaceLoadsTwice)
{
    a.createFolder(QStringLiteral("music"));
    a.createFile(QStringLiteral("music/song.mp3"));
    b.createFiles({QStringLiteral("x.txt"), QStringLiteral("y.txt")});
    start();

    // Loads are counted as differences from this point, so the loads made by start() do not enter
    // the comparison.
    int loads = window->loadsStarted();
    open(a.filePath(QStringLiteral("music")));
    EXPECT_EQ(window->loadsStarted() - loads, 1);
    EXPECT_EQ(oldLines().first(), QStringLiteral("song.mp3"));

    loads = window->loadsStarted();
    window->Drive1->setDrive(driveB());
    // Changing the drive costs two loads, where opening a folder cost one; LastDrive follows the
    // new drive.
    EXPECT_EQ(window->loadsStarted() - loads, 2);
    EXPECT_EQ(window->Dir1->path(), b.path());
    // Only the first two lines are compared, because the box holds more lines than there are
    // files.
    EXPECT_EQ(oldLines().mid(0, 2), (QStringList{QStringLiteral("x.txt"), QStringLiteral("y.txt")}));
    EXPECT_EQ(window->LastDrive, driveB());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(MainWindow, AVanishedPlaceFallsBackToTheLastGoodOneWithOneBox)
{
    a.createFile(QStringLiteral("keep.txt"));
    start();
    // A hand edit made before the failing change shows whether the fallback draws the old folder
    // again.
    setNewLines(padded({QStringLiteral("edited.txt")}));
    ASSERT_TRUE(QDir(b.path()).removeRecursively());

    // The Ok answer is queued before the drive change that raises the box.
    answer({MessageAnswer::Ok});
    window->Drive1->setDrive(driveB());

    EXPECT_EQ(messages(), QStringList{QStringLiteral("Whoops!|Devce/Drive Unavaliable!")});
    EXPECT_EQ(window->Drive1->drive(), driveA());
    EXPECT_EQ(window->Dir1->path(), a.path());
    EXPECT_EQ(window->LastDrive, driveA());
    // The folder that was shown is loaded again: the hand edit is gone.
    EXPECT_EQ(newLines().first(), QStringLiteral("keep.txt"));
}

TEST_F(MainWindow, FolderErrorsAreReportedByNumberAndKeepTheTable)
{
    a.createFolder(QStringLiteral("gone"));
    a.createFile(QStringLiteral("gone/file.txt"));
    start();
    open(a.filePath(QStringLiteral("gone")));
    // The open folder is deleted behind the window's back, so the next load, set off by changing
    // the filter, fails.
    ASSERT_TRUE(QDir(a.filePath(QStringLiteral("gone"))).removeRecursively());

    answer({MessageAnswer::Ok});
    window->txtType->setText(QStringLiteral("*.txt"));
    const QStringList shown = messages();
    ASSERT_FALSE(shown.isEmpty());
    // The error number comes first and then a line break; NewNames keeps the last good list
    // instead of being emptied.
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Whoops!|Error 76\r\n"))) << shown.first().toStdString();
    EXPECT_EQ(window->NewNames[0], QStringLiteral("file.txt"));

    // The owner check is skipped for root, because root reads folders whatever their permission
    // bits say, so the locked folder would open.
    if (geteuid() != 0) {
        a.createFolder(QStringLiteral("locked"));
        // An empty set of permissions takes every right away, the owner's too, so opening the
        // folder has to fail with Error 70.
        ASSERT_TRUE(QFile::setPermissions(a.filePath(QStringLiteral("locked")), QFileDevice::Permissions()));
        answer({MessageAnswer::Ok});
        open(a.filePath(QStringLiteral("locked")));
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Whoops!|Error 70\r\nPermission denied")});
        // The owner's rights are given back once the check is done.
        QFile::setPermissions(a.filePath(QStringLiteral("locked")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST_F(MainWindow, FilterSplitsAtSpacesAndIgnoresCase)
{
    a.createFiles({QStringLiteral("one.txt"), QStringLiteral("two.TXT"), QStringLiteral("three.mp3"),
                   QStringLiteral("four.jpg")});
    start();
    const struct {
        QString typed;
        QString pattern;
        QStringList listed;
    } cases[] = {
        {QStringLiteral("*.txt"), QStringLiteral("*.txt"), {QStringLiteral("one.txt"), QStringLiteral("two.TXT")}},
        {QStringLiteral("*.mp3 *.jpg"), QStringLiteral("*.mp3;*.jpg"), {QStringLiteral("four.jpg"), QStringLiteral("three.mp3")}},
        {QStringLiteral("*.mp3,*.jpg"), QStringLiteral("*.mp3,*.jpg"), {QStringLiteral("four.jpg"), QStringLiteral("three.mp3")}},
        {QStringLiteral("one.txt  two.txt "), QStringLiteral("one.txt;;two.txt;"), {QStringLiteral("one.txt"), QStringLiteral("two.TXT")}},
        {QStringLiteral("   "), QStringLiteral(";;;"), {QStringLiteral("four.jpg"), QStringLiteral("one.txt"), QStringLiteral("three.mp3"), QStringLiteral("two.TXT")}},
        {QString(), QString(), {QStringLiteral("four.jpg"), QStringLiteral("one.txt"), QStringLiteral("three.mp3"), QStringLiteral("two.TXT")}},
        {QStringLiteral("t?o*"), QStringLiteral("t?o*"), {QStringLiteral("two.TXT")}},
    };
    for (const auto &c : cases) {
        window->txtType->setText(c.typed);
        EXPECT_EQ(window->txtType->text(), c.typed);
        EXPECT_EQ(window->File1->pattern(), c.pattern);
        EXPECT_EQ(oldLines().mid(0, int(c.listed.size())), c.listed) << c.typed.toStdString();
        // NameCount follows the filter, so it always equals the number of names listed.
        EXPECT_EQ(window->NameCount, c.listed.size());
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(MainWindow, NaturalOrderAndOnlyFiles)
{
    a.createFiles({QStringLiteral("track 10.mp3"), QStringLiteral("Track 2.mp3"), QStringLiteral("track 1.mp3")});
    a.createFolder(QStringLiteral("folder.mp3"));
    a.createLink("track 1.mp3", "link.mp3");
    a.createLink("nowhere", "dangling.mp3");
    start();
    // Numbers in names are compared as numbers and case is ignored, so track 1, Track 2 and track
    // 10 come in that order. The folder named folder.mp3 and the dangling link are left out, the
    // link to a file is listed, and the empty fifth line shows that only four names appear.
    EXPECT_EQ(oldLines().mid(0, 5), (QStringList{QStringLiteral("link.mp3"), QStringLiteral("track 1.mp3"),
                                                 QStringLiteral("Track 2.mp3"), QStringLiteral("track 10.mp3"),
                                                 QString()}));
}

// files is the number of files created; startOffset is set on the scroll bar, key is pressed, and
// expectedOffset is the offset after the press. enabled and maximum describe the scroll bar, whose
// maximum is the file count less the 21 rows of a page, or 0 when everything fits.
struct PagingCase {
    int files;
    int startOffset;
    int key;
    int expectedOffset;
    bool enabled;
    int maximum;
};

class Paging : public WindowFixture, public ::testing::WithParamInterface<PagingCase>
{
};

TEST_P(Paging, PageKeysMoveByTwentyOneWithinTheRange)
{
    const PagingCase c = GetParam();
    a.createFiles(numbered(QStringLiteral("f%1.txt"), c.files));
    start();
    EXPECT_EQ(window->vscOffset->isEnabled(), c.enabled);
    EXPECT_EQ(window->vscOffset->maximum(), c.maximum);
    window->vscOffset->setValue(c.startOffset);
    ASSERT_EQ(window->Offset, c.startOffset);

    pressKey(c.key);
    EXPECT_EQ(window->Offset, c.expectedOffset);
    EXPECT_EQ(window->vscOffset->value(), c.expectedOffset);
    // After paging, the first line of each box is the list entry found at the new offset.
    EXPECT_EQ(oldLines().first(), window->File1->List(c.expectedOffset));
    EXPECT_EQ(newLines().first(), window->File1->List(c.expectedOffset));
}

// 21 files fit on one page, so the bar is off. With 22 files, 0+21 is clamped to the maximum of 1.
// With 100 files the maximum is 79: 70+21=91 is clamped to 79, 5-21 is clamped to 0, and 0+21
// gives 21.
INSTANTIATE_TEST_SUITE_P(Lists, Paging,
                         ::testing::Values(PagingCase{21, 0, Qt::Key_PageDown, 0, false, 0},
                                           PagingCase{22, 0, Qt::Key_PageDown, 1, true, 1},
                                           PagingCase{100, 70, Qt::Key_PageDown, 79, true, 79},
                                           PagingCase{100, 5, Qt::Key_PageUp, 0, true, 79},
                                           PagingCase{100, 0, Qt::Key_PageDown, 21, true, 79}));

TEST_F(MainWindow, HandEditsReachTheTableOnlyWhenThePageMoves)
{
    a.createFiles(numbered(QStringLiteral("f%1.txt"), 50));
    start();
    QStringList page = newLines();
    page[3] = QStringLiteral("edited.txt");
    setNewLines(page);
    // The edit is only in the box so far; the table still holds the loaded name, padded to five
    // digits.
    EXPECT_EQ(window->NewNames[3], QStringLiteral("f00004.txt"));

    // Ctrl+Page Down moves like the plain key and stores the page first.
    pressKey(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window->Offset, 21);
    EXPECT_EQ(window->NewNames[3], QStringLiteral("edited.txt"));
    pressKey(Qt::Key_PageUp, Qt::ShiftModifier);
    // Shift+Page Up comes back to offset 0, and the stored edit is drawn again.
    EXPECT_EQ(newLines()[3], QStringLiteral("edited.txt"));

    // Hide File Ext. stores the page before it draws it again.
    page = newLines();
    page[4] = QStringLiteral("kept.txt");
    setNewLines(page);
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    // Two clicks leave the option as it was, yet each one stores the page and draws it again.
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    EXPECT_EQ(newLines()[4], QStringLiteral("kept.txt"));
    EXPECT_EQ(newLines()[3], QStringLiteral("edited.txt"));

    // An emptied box changes nothing and is drawn again.
    setNewLines({});
    // At offset 0 Page Up cannot move, but the page is still drawn again from the table, which
    // brings the emptied lines back.
    pressKey(Qt::Key_PageUp);
    EXPECT_EQ(newLines()[3], QStringLiteral("edited.txt"));
}

class ShorterList : public WindowFixture, public ::testing::WithParamInterface<int>
{
};

// The page of the long list lies at rows 79 to 99; a shorter list pulls it up to its last
// page, and the old page must not be stored over the new list's rows on the way.
TEST_P(ShorterList, ALoadOntoItDoesNotStoreTheOldPage)
{
    // count is 30 or 90. With 90, row 79 still exists in the short list, so storing the old page
    // would write typed.txt over a real row; the loop below checks every row up to count.
    const int count = GetParam();
    a.createFiles(numbered(QStringLiteral("long%1.txt"), 100));
    a.createFolder(QStringLiteral("short"));
    for (const QString &name : numbered(QStringLiteral("short/s%1.txt"), count))
        a.createFile(name);
    start();
    window->vscOffset->setValue(79);
    QStringList page = newLines();
    page[0] = QStringLiteral("typed.txt");
    setNewLines(page);

    open(a.filePath(QStringLiteral("short")));
    // An offset of 79 is beyond the short list's last page, so it is pulled back to count-21,
    // which is 9 for 30 names and 69 for 90.
    EXPECT_EQ(window->Offset, count - 21);
    EXPECT_EQ(window->vscOffset->maximum(), count - 21);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(window->NewNames[size_t(i)], window->File1->List(i)) << i;
    EXPECT_EQ(newLines().first(), window->File1->List(count - 21));
}

INSTANTIATE_TEST_SUITE_P(Lengths, ShorterList, ::testing::Values(30, 90));

TEST_F(MainWindow, TenThousandFilesLoadAndOneMoreIsRefused)
{
    a.createFolder(QStringLiteral("full"));
    a.createFolder(QStringLiteral("over"));
    // The names are padded to five digits, so 10000.txt sorts last.
    const QStringList names = numbered(QStringLiteral("%1.txt"), 10000);
    for (const QString &name : names) {
        a.createFile(QStringLiteral("full/") + name);
        a.createFile(QStringLiteral("over/") + name);
    }
    a.createFile(QStringLiteral("over/extra.txt"));
    start();

    open(a.filePath(QStringLiteral("full")));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(window->NameCount, 10000);
    // The slot one past the last name stays empty, so the table reaches exactly 10000 names.
    EXPECT_TRUE(window->NewNames[10000].isEmpty());
    window->vscOffset->setValue(window->vscOffset->maximum());
    // 10000 names less the 21 rows of a page gives a maximum offset of 9979.
    EXPECT_EQ(window->Offset, 9979);
    EXPECT_EQ(newLines().last(), QStringLiteral("10000.txt"));

    answer({MessageAnswer::Ok});
    open(a.filePath(QStringLiteral("over")));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Whoops!|Error 9\r\n")));
    // It says what the limit is, and how to narrow the folder.
    EXPECT_TRUE(shown.first().contains(u"10,000")) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(u"*.mp3")) << shown.first().toStdString();
    // The file list holds all 10001 entries, but NameCount and the scroll range stay at 10000
    // names, so Page Down still ends on 10000.txt.
    EXPECT_EQ(window->File1->listCount(), 10001);
    EXPECT_EQ(window->NameCount, 10000);
    EXPECT_EQ(window->vscOffset->maximum(), 9979);
    pressKey(Qt::Key_PageDown);
    EXPECT_EQ(newLines().last(), QStringLiteral("10000.txt"));
}

TEST_F(MainWindow, HidingAndShowingExtensionsGivesEveryNameBack)
{
    const QStringList names{QStringLiteral("a.b"), QStringLiteral("archive.tar.gz"),
                            QStringLiteral("notes.backup"), QStringLiteral("README"),
                            QStringLiteral("song.mp3")};
    a.createFiles(names);
    start();
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    // Only the part after the last dot is hidden: archive.tar.gz loses just gz, a name with no dot
    // stays as it is, and a part as long as backup is not hidden at all.
    EXPECT_EQ(newLines().mid(0, 5), (QStringList{QStringLiteral("a"), QStringLiteral("archive.tar"),
                                                 QStringLiteral("notes.backup"), QStringLiteral("README"),
                                                 QStringLiteral("song")}));
    EXPECT_EQ(oldLines().mid(0, 5), names);
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    EXPECT_EQ(newLines().mid(0, 5), names);

    // Edited while hidden, a name keeps its own extension, also when emptied.
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    QStringList page = newLines();
    page[4] = QStringLiteral("track 01");
    page[1] = QStringLiteral("song.ogg");
    page[0] = QString();
    setNewLines(page);
    // Page Down cannot move with five files, but it stores the edited page first.
    pressKey(Qt::Key_PageDown);
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    // Each name gets back its own hidden extension: the emptied a.b gives .b, song.ogg typed over
    // archive.tar gives song.ogg.gz, and track 01 takes mp3.
    EXPECT_EQ(newLines().mid(0, 5), (QStringList{QStringLiteral(".b"), QStringLiteral("song.ogg.gz"),
                                                 QStringLiteral("notes.backup"), QStringLiteral("README"),
                                                 QStringLiteral("track 01.mp3")}));

    // A load while the option is set brings the new list's names without extensions.
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    window->txtType->setText(QStringLiteral("*.mp3"));
    // Only song.mp3 is a file of that type; track 01.mp3 exists only as an edited name, so the
    // second line is empty.
    EXPECT_EQ(newLines().mid(0, 2), (QStringList{QStringLiteral("song"), QString()}));
    EXPECT_EQ(window->FileExts[0], QStringLiteral("mp3"));
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    EXPECT_EQ(newLines().first(), QStringLiteral("song.mp3"));
}

TEST_F(MainWindow, TabsSwitchTheOperationPanels)
{
    start();
    window->show();
    auto visible = [&] {
        return QList<bool>{window->fraTab[1]->isVisible(), window->fraTab[2]->isVisible(),
                           window->fraTab[3]->isVisible()};
    };
    EXPECT_EQ(visible(), (QList<bool>{true, false, false}));
    // Emitting the click signal for the tab that is already current still sets CurrentFrame from 0
    // to 1 without changing which panel is shown.
    window->tabMain->tabBar()->tabBarClicked(0);
    EXPECT_EQ(window->CurrentFrame, 1);
    EXPECT_EQ(visible(), (QList<bool>{true, false, false}));
    window->tabMain->setCurrentIndex(2);
    EXPECT_EQ(window->CurrentFrame, 3);
    EXPECT_EQ(visible(), (QList<bool>{false, false, true}));
    window->tabMain->setCurrentIndex(1);
    EXPECT_EQ(window->CurrentFrame, 2);
    EXPECT_EQ(visible(), (QList<bool>{false, true, false}));
}

// One About/Help window at a time, opened fresh after it was closed (what was typed into it
// is gone), and closed with the main window.
TEST_F(MainWindow, OneAboutWindowFreshAfterClosingThatClosesWithTheMainWindow)
{
    start();
    window->show();
    QTest::mouseClick(window->cmdHelp, Qt::LeftButton);
    // QPointer turns null once the window is destroyed, so the checks below tell a closed window
    // from a hidden one.
    QPointer<frmAbout> about = window->aboutWindow();
    ASSERT_TRUE(about);
    const QString text = about->text();
    QTest::mouseClick(window->cmdHelp, Qt::LeftButton);
    // A second click brings back the same window, with its text unchanged.
    EXPECT_EQ(window->aboutWindow(), about.data());
    EXPECT_EQ(about->text(), text);

    typeText(about->txtAbout, QStringLiteral("scribble"));
    ASSERT_NE(about->text(), text);
    QTest::mouseClick(about->cmdClose, Qt::LeftButton);
    // The window is waited for until it is really gone; the next click then builds a new one with
    // the first text.
    ASSERT_TRUE(waitUntil([&] { return about.isNull(); }));
    QTest::mouseClick(window->cmdHelp, Qt::LeftButton);
    about = window->aboutWindow();
    ASSERT_TRUE(about);
    EXPECT_EQ(about->text(), text);

    window->close();
    // Closing the main window destroys the About window as well.
    ASSERT_TRUE(waitUntil([&] { return about.isNull(); }));
}

TEST_F(MainWindow, TextTypedOnThePageIsDroppedByALoadThatDrawsTheSamePage)
{
    a.createFiles({QStringLiteral("one.txt"), QStringLiteral("two.txt")});
    start();
    window->show();
    window->txtNewNames->setFocus();
    // The typing goes onto the end of the first line of the box, so it is not stored in the table
    // yet.
    QTest::keyClick(window->txtNewNames, Qt::Key_End);
    typeText(window->txtNewNames, QStringLiteral("junk"));
    ASSERT_EQ(newLines().first(), QStringLiteral("one.txtjunk"));

    // The filter typed again: the same list, so the same page is drawn over the typing.
    QTest::keyClick(window->txtType, Qt::Key_Backspace);
    typeText(window->txtType, QStringLiteral("*"));
    EXPECT_EQ(newLines().first(), QStringLiteral("one.txt"));
    EXPECT_EQ(window->NewNames[0], QStringLiteral("one.txt"));
}

TEST_F(MainWindow, TheFolderChooserLeavesOutHiddenFolders)
{
    a.createFolder(QStringLiteral(".config"));
    a.createFolder(QStringLiteral("music"));
    start();
    QStringList shown;
    for (int i = 0; i < window->Dir1->count(); ++i)
        shown.append(window->Dir1->item(i)->data(Qt::UserRole).toString());
    EXPECT_EQ(shown, (QStringList{a.path(), a.filePath(QStringLiteral("music"))}));
}

TEST_F(MainWindow, APlaceWhoseNameHoldsABracketCanBeChosen)
{
    // A drive reads as a path, a space and the name in brackets, as in / [Root], so a name holding
    // brackets of its own must still parse.
    setVolumeProvider(std::make_shared<FixedVolumeProvider>(QList<Volume>{
        {a.path(), QStringLiteral("A")}, {b.path(), QStringLiteral("Backup [old]")}}));
    b.createFile(QStringLiteral("in-b.txt"));
    start();
    window->Drive1->setDrive(driveString({b.path(), QStringLiteral("Backup [old]")}));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(window->Dir1->path(), b.path());
    EXPECT_EQ(oldLines().first(), QStringLiteral("in-b.txt"));
}

TEST_F(MainWindow, ARightOrMiddleClickOnATabSwitchesNothing)
{
    start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTabBar *bar = window->tabMain->tabBar();
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        // Right and middle clicks on the third tab leave the first panel showing.
        QTest::mouseClick(bar, button, {}, bar->tabRect(2).center());
        EXPECT_EQ(window->tabMain->currentIndex(), 0);
        EXPECT_TRUE(window->fraTab[1]->isVisible());
        EXPECT_FALSE(window->fraTab[3]->isVisible());
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(window->CurrentFrame, 3);
    EXPECT_FALSE(window->fraTab[1]->isVisible());
    EXPECT_TRUE(window->fraTab[3]->isVisible());
}

TEST_F(MainWindow, TheTabKeyLandsOnTheChosenOptionOfAPair)
{
    start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->tabMain->setCurrentIndex(1);
    // The second option is chosen first, so that Tab must land on it rather than on the first.
    QTest::mouseClick(window->optAddText[1], Qt::LeftButton);
    ASSERT_TRUE(window->optAddText[1]->isChecked());

    // Into the pair from either side, and out of it with the next press.
    window->txtAddText->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->txtAddText, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->optAddText[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->cmdAddText);
    QTest::keyClick(window->cmdAddText, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window->optAddText[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window->txtAddText);
    // The arrow keys still move between the two.
    window->optAddText[1]->setFocus(Qt::TabFocusReason);
    // The left arrow moves both the choice and the focus to the first option.
    QTest::keyClick(window->optAddText[1], Qt::Key_Left);
    EXPECT_TRUE(window->optAddText[0]->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), window->optAddText[0]);
}

TEST_F(MainWindow, ChoosingAPlaceInTheDriveListLoadsIt)
{
    b.createFile(QStringLiteral("in-b.txt"));
    start();
    window->show();
    const int index = window->Drive1->findText(driveB());
    ASSERT_GE(index, 0);
    // As the list's popup does it: the chosen row, then its activation.
    window->Drive1->setCurrentIndex(index);
    Q_EMIT window->Drive1->activated(index);
    EXPECT_EQ(window->Drive1->drive(), driveB());
    EXPECT_EQ(window->Drive1->currentText(), driveB());
    EXPECT_EQ(oldLines().first(), QStringLiteral("in-b.txt"));
}

TEST_F(MainWindow, AFirstLoadOfAnUnavailablePlaceFallsBackToTheWholeFileSystem)
{
    const Volume root{QStringLiteral("/"), QStringLiteral("File System")};
    setVolumeProvider(std::make_shared<FixedVolumeProvider>(
        QList<Volume>{{a.path(), QStringLiteral("A")}, root}));
    // With a's place gone, the first load has to fall back to the / volume.
    ASSERT_TRUE(QDir(a.path()).removeRecursively()); // the place we start in is gone

    answer({MessageAnswer::Ok});
    start();
    // A single box is shown, and the drive list, the folder chooser and LastDrive all move to the
    // whole file system.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Whoops!|Devce/Drive Unavaliable!")});
    EXPECT_EQ(window->Drive1->drive(), driveString(root));
    EXPECT_EQ(window->Dir1->path(), QStringLiteral("/"));
    EXPECT_EQ(window->LastDrive, driveString(root));
}

TEST_F(MainWindow, TheRenameFolderEndsInOneSlash)
{
    setVolumeProvider(std::make_shared<FixedVolumeProvider>(
        QList<Volume>{{a.path(), QStringLiteral("A")}, {QStringLiteral("/"), QStringLiteral("Root")}}));
    a.createFolder(QStringLiteral("sub"));
    start();
    const QString sub = a.filePath(QStringLiteral("sub"));
    for (const QString &folder : {sub, QStringLiteral("/")}) {
        if (folder == sub)
            open(sub);
        else
            window->Drive1->setDrive(QStringLiteral("/ [Root]"));
        ASSERT_EQ(window->Dir1->path(), folder);
        // Cancel answers the box the click raises; by then Directory is already set to the folder
        // ending in a slash.
        answer({MessageAnswer::Cancel});
        QTest::mouseClick(window->cmdRename, Qt::LeftButton);
        // Every folder gets one slash added at its end, except the root /, which already ends in
        // one.
        EXPECT_EQ(window->Directory, folder == QStringLiteral("/") ? folder : folder + QLatin1Char('/'));
    }
}

TEST_F(MainWindow, AFirstLoadFallsBackToTheRootPlaceByItsOwnName)
{
    const Volume root{QStringLiteral("/"), QStringLiteral("Root")};
    setVolumeProvider(std::make_shared<FixedVolumeProvider>(QList<Volume>{{a.path(), QStringLiteral("A")}, root}));
    ASSERT_TRUE(QDir(a.path()).removeRecursively());

    answer({MessageAnswer::Ok});
    start();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Whoops!|Devce/Drive Unavaliable!")});
    // The fallback place is found by its own volume name, Root here, in both the chosen drive and
    // the text the list shows.
    EXPECT_EQ(window->Drive1->drive(), QStringLiteral("/ [Root]"));
    EXPECT_EQ(window->Drive1->currentText(), QStringLiteral("/ [Root]"));
}

TEST_F(MainWindow, ALoadAfterTheFolderChangedShowsItAsItIsNow)
{
    a.createFiles({QStringLiteral("one.txt"), QStringLiteral("two.txt")});
    start();
    a.createFile(QStringLiteral("three.txt"));
    ASSERT_TRUE(QFile::remove(a.filePath(QStringLiteral("one.txt"))));
    // Folder times tick coarsely, so the change may have left them as they were; a time of
    // its own makes sure the folder shows that it changed.
    a.setTimes({}, 1000000000);

    window->txtType->setText(QStringLiteral("*.txt"));
    // The reload lists the folder as it is now: three.txt sorts before two.txt, and one.txt is
    // gone.
    EXPECT_EQ(oldLines().mid(0, 3), (QStringList{QStringLiteral("three.txt"), QStringLiteral("two.txt"), QString()}));
}
