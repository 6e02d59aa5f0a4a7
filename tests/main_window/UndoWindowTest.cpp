// Undo last rename in the window, on real folders: the button, its question and report, a
// restart in between, a second window while a pass runs, journal files that do not read, and
// an exFAT card pulled out and plugged in again between the rename and its undo.
#include "DiskImage.h"
#include "FolderTree.h"
#include "PageLines.h"
#include "RealMessageBox.h"
#include "UserInput.h"
#include "WindowFixture.h"

#include "platform/RenameJournal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <memory>
#include <utility>

using namespace tolvane;
using namespace Qt::StringLiterals;

namespace {

class UndoWindow : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // A journal of this test's own, so that files left there are seen by no other test.
        previousState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", state.path().toUtf8());
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        qputenv("XDG_STATE_HOME", previousState);
    }
    // Renames the files shown to the lines given, OK to every box.
    void renameTo(const QStringList &lines)
    {
        setNewLines(padded(lines));
        answer({MessageAnswer::Ok});
        window->cmdRename->click();
        messages();
    }
    void restart()
    {
        window.reset();
        start();
    }

    TestDir state;
    QByteArray previousState;
};

TEST_F(UndoWindow, TheButtonAsksOnceThenPutsTheFilesBackAndReloads)
{
    watchdog->stop();
    for (const QString &name : {u"a"_s, u"b"_s, u"c"_s})
        a.createFile(name, name.toUtf8());
    start();
    EXPECT_FALSE(window->cmdUndo->isEnabled());
    // A chain, renamed in list order: a to z, b to a, c to b.
    renameTo({u"z"_s, u"a"_s, u"b"_s});
    messages();
    ASSERT_EQ(tree(a.path()), (QStringList{u"a = b"_s, u"b = c"_s, u"z = a"_s}));
    ASSERT_TRUE(window->cmdUndo->isEnabled());
    EXPECT_TRUE(window->cmdUndo->isVisibleTo(window.get()));

    SeenBox asked;
    whenBoxShows(asked, [](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
    QTest::mouseClick(window->cmdUndo, Qt::LeftButton);
    ASSERT_TRUE(asked.shown);
    EXPECT_EQ(asked.title, u"Undo last rename"_s);
    EXPECT_TRUE(asked.text.startsWith(u"Undo the rename of 3 files made here"_s)) << asked.text.toStdString();
    EXPECT_EQ(tree(a.path()), (QStringList{u"a = a"_s, u"b = b"_s, u"c = c"_s}));
    EXPECT_EQ(oldLines().mid(0, 3), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_FALSE(window->cmdUndo->isEnabled());
    watchdog->start();
}

TEST_F(UndoWindow, CancelLeavesEverythingAsItIs)
{
    a.createFiles({u"a"_s});
    start();
    renameTo({u"b"_s});
    answer({MessageAnswer::Cancel});
    window->cmdUndo->click();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(tree(a.path()), QStringList{u"b = "_s});
    EXPECT_TRUE(window->cmdUndo->isEnabled());
}

TEST_F(UndoWindow, UndoAfterARestartTakesThePassesNewestFirst)
{
    a.createFile(u"a"_s, "a");
    start();
    renameTo({u"b"_s});
    renameTo({u"c"_s});
    restart();
    ASSERT_TRUE(window->cmdUndo->isEnabled());
    answer({MessageAnswer::Ok});
    window->cmdUndo->click();
    EXPECT_EQ(tree(a.path()), QStringList{u"b = a"_s});
    restart();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    answer({MessageAnswer::Ok});
    // The access key reaches it from the keyboard.
    QTest::keyClick(window.get(), Qt::Key_U, Qt::AltModifier);
    // A button's access key clicks it as the mouse would, after showing it pressed.
    ASSERT_TRUE(waitUntil([&] { return !window->cmdUndo->isEnabled(); }));
    EXPECT_EQ(tree(a.path()), QStringList{u"a = a"_s});
    EXPECT_FALSE(window->cmdUndo->isEnabled());
}

TEST_F(UndoWindow, AFileChangedSinceIsLeftAndNamed)
{
    a.createFile(u"a"_s, "a");
    a.createFile(u"b"_s, "b");
    start();
    renameTo({u"x"_s, u"y"_s});
    QFile::remove(a.filePath(u"y"_s));
    answer({MessageAnswer::Ok, MessageAnswer::Ok});
    window->cmdUndo->click();
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].contains(u"y: another program has renamed, replaced or removed it since"_s))
        << shown[1].toStdString();
    EXPECT_EQ(tree(a.path()), QStringList{u"a = a"_s});
}

TEST_F(UndoWindow, ASecondWindowWhileAPassRunsOffersNothing)
{
    a.createFile(u"a"_s, "a");
    a.createFile(u"b"_s, "b");
    a.createFile(u"c"_s, "c");
    start();
    setNewLines(padded({u"b"_s, u"d"_s, u"e"_s}));
    // The pass stops at its failure prompt (a to b is refused); meanwhile another window starts.
    std::unique_ptr<frmMain> second;
    QStringList seenBySecond;
    queueMessageAnswer(MessageAnswer::Ok);
    SeenBox prompt;
    watchdog->stop();
    whenBoxShows(prompt, [&](QMessageBox *box) {
        takeShownMessages();
        second = std::make_unique<frmMain>();
        for (const ShownMessage &message : takeShownMessages())
            seenBySecond.append(message.title);
        EXPECT_FALSE(second->cmdUndo->isEnabled());
        box->button(QMessageBox::Ok)->click();
    });
    window->cmdRename->click();
    ASSERT_TRUE(prompt.shown);
    EXPECT_EQ(prompt.title, u"Whoops"_s);
    EXPECT_TRUE(seenBySecond.isEmpty()) << seenBySecond.join(u", "_s).toStdString();
    second.reset();
    EXPECT_EQ(tree(a.path()), (QStringList{u"a = a"_s, u"d = b"_s, u"e = c"_s}));
    watchdog->start();
}

TEST_F(UndoWindow, AJournalFileThatDoesNotReadIsToldAndLeftInPlace)
{
    a.createFile(u"a"_s, "a");
    start();
    renameTo({u"b"_s});
    const QString dir = state.filePath(u"tolvane"_s);
    const QStringList files = QDir(dir).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // One cut short inside its plan, one of random bytes.
    QFile cut(dir + u'/' + files[0]);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    cut.close();
    state.createFile(u"tolvane/0000000000000000001-1.journal"_s, QByteArray("\x7f\x01\xfe garbage\n", 13));
    messages();
    answer({MessageAnswer::Ok, MessageAnswer::Ok});
    restart();
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2) << shown.join(u"\n"_s).toStdString();
    EXPECT_TRUE(shown[0].contains(files[0])) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(u"cut short"_s)) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(u"not a journal of renames"_s)) << shown[1].toStdString();
    EXPECT_TRUE(QFile::exists(dir + u'/' + files[0]));
    EXPECT_FALSE(window->cmdUndo->isEnabled());
    // They block nothing: the next pass is journaled and undone as any other.
    renameTo({u"c"_s});
    messages();
    answer({MessageAnswer::Ok});
    window->cmdUndo->click();
    EXPECT_EQ(tree(a.path()), QStringList{u"b = a"_s});
    EXPECT_TRUE(messages().size() == 1);
}

// --- An exFAT card ------------------------------------------------------------------------

// A card of photos on exFAT through exfat-fuse (mounted inside place A), renamed in one window;
// then the window closes, the card is pulled out and plugged in again, and a new window undoes
// the pass. The driver numbers files as it meets them, so the numbers the plan recorded are
// gone: files are known by what the card keeps (size, times, the volume by its UUID).
class UndoOnCard : public UndoWindow
{
protected:
    void SetUp() override
    {
        UndoWindow::SetUp();
        card = std::make_unique<DiskImage>(a, DiskImage::Kind::ExFat, 32);
        if (!card->mounted())
            GTEST_SKIP() << "no exFAT card here: " << card->why().toStdString();
    }
    void TearDown() override
    {
        UndoWindow::TearDown(); // the window lets go of the card first
        card.reset();
    }
    QString dcim() const { return card->path() + u"/DCIM"_s; }

    // IMG_0001.JPG … renamed to "Holiday 1.jpg" … in a window that then closes; the card
    // is then plugged in again, its files met in reverse order. What each renamed file was
    // numbered before is returned.
    std::vector<std::pair<qulonglong, qulonglong>> renameThenPlugInAgain(int files)
    {
        std::vector<std::pair<qulonglong, qulonglong>> before;
        EXPECT_TRUE(QDir().mkpath(dcim()));
        QStringList newNames;
        for (int i = 1; i <= files; ++i) {
            const QString name = u"IMG_%1.JPG"_s.arg(i, 4, 10, QLatin1Char('0'));
            QFile file(dcim() + u'/' + name);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
            newNames.append(u"Holiday %1.jpg"_s.arg(i));
        }
        start();
        open(dcim());
        renameTo(newNames);
        for (const QString &name : newNames) {
            struct stat st {};
            EXPECT_EQ(::stat(QFile::encodeName(dcim() + u'/' + name).constData(), &st), 0);
            before.emplace_back(st.st_dev, st.st_ino);
        }
        window.reset();
        EXPECT_TRUE(card->unmount()) << card->why().toStdString();
        EXPECT_TRUE(card->mount()) << card->why().toStdString();
        for (int i = files; i >= 1; --i) {
            struct stat st {};
            ::stat(QFile::encodeName(dcim() + u"/Holiday %1.jpg"_s.arg(i)).constData(), &st);
        }
        return before;
    }
    // Whether any of the files now has another device or inode number than before.
    bool numberedAgain(const std::vector<std::pair<qulonglong, qulonglong>> &before) const
    {
        for (size_t i = 0; i < before.size(); ++i) {
            struct stat st {};
            ::stat(QFile::encodeName(dcim() + u"/Holiday %1.jpg"_s.arg(i + 1)).constData(), &st);
            if (std::pair<qulonglong, qulonglong>(st.st_dev, st.st_ino) != before[i])
                return true;
        }
        return false;
    }

    std::unique_ptr<DiskImage> card;
};

TEST_F(UndoOnCard, EveryFileGoesBackAfterTheCardWasPluggedInAgain)
{
    const auto before = renameThenPlugInAgain(6);
    ASSERT_TRUE(card->mounted());
    EXPECT_TRUE(numberedAgain(before)) << "the card kept its numbers: this test shows less than it should";

    start();
    open(dcim());
    ASSERT_TRUE(window->cmdUndo->isEnabled());
    answer({MessageAnswer::Ok});
    QTest::mouseClick(window->cmdUndo, Qt::LeftButton);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(u"\n"_s).toStdString(); // the question only: nothing was left
    EXPECT_TRUE(shown[0].contains(u"Undo the rename of 6 files made here"_s)) << shown[0].toStdString();
    QStringList back;
    for (int i = 1; i <= 6; ++i) {
        const QString name = u"IMG_%1.JPG"_s.arg(i, 4, 10, QLatin1Char('0'));
        back.append(name + u" = "_s + name);
    }
    EXPECT_EQ(tree(dcim()), back);
    EXPECT_FALSE(window->cmdUndo->isEnabled());
}

TEST_F(UndoOnCard, AFileChangedWhileTheCardWasOutIsLeftAndTheReportSaysHowFilesWereKnown)
{
    renameThenPlugInAgain(3);
    ASSERT_TRUE(card->mounted());
    // Another computer edits one photo while the card is out.
    QFile edited(dcim() + u"/Holiday 2.jpg"_s);
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
    edited.write("cropped");
    edited.close();

    start();
    open(dcim());
    answer({MessageAnswer::Ok, MessageAnswer::Ok});
    window->cmdUndo->click();
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2) << shown.join(u"\n"_s).toStdString();
    EXPECT_TRUE(shown[1].contains(u"Holiday 2.jpg: another program has renamed, replaced or removed it since"_s))
        << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains(u"This disk does not keep a file's number, so files were known by their size and times."_s))
        << shown[1].toStdString();
    EXPECT_EQ(tree(dcim()), (QStringList{u"Holiday 2.jpg = cropped"_s, u"IMG_0001.JPG = IMG_0001.JPG"_s,
                                         u"IMG_0003.JPG = IMG_0003.JPG"_s}));
}

TEST_F(UndoOnCard, AnotherCardWithTheSameFoldersIsNotTheOneRenamedOn)
{
    renameThenPlugInAgain(2);
    // Another card in the same reader, mounted where the first was (and here, most likely
    // on the same loop device), holding the same folder and names.
    card.reset();
    card = std::make_unique<DiskImage>(a, DiskImage::Kind::ExFat, 32);
    ASSERT_TRUE(card->mounted()) << card->why().toStdString();
    ASSERT_TRUE(QDir().mkpath(dcim()));
    for (const QString &name : {u"Holiday 1.jpg"_s, u"Holiday 2.jpg"_s}) {
        QFile file(dcim() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    start();
    open(dcim());
    ASSERT_EQ(window->NameCount, 2);
    EXPECT_FALSE(window->cmdUndo->isEnabled());
}

TEST_F(UndoWindow, TheButtonHidesNoOtherControl)
{
    start();
    const QRect undo(window->cmdUndo->mapTo(window.get(), QPoint()), window->cmdUndo->size());
    EXPECT_TRUE(window->rect().contains(undo));
    for (QWidget *other : window->findChildren<QWidget *>()) {
        if (other == window->cmdUndo || other->isAncestorOf(window->cmdUndo) || !other->isVisibleTo(window.get())
            || other->objectName().isEmpty()
            || (other->parentWidget() != other->window()
                && !other->parentWidget()->objectName().startsWith(u"Picture"_s)))
            continue;
        const QRect rect(other->mapTo(window.get(), QPoint()), other->size());
        EXPECT_FALSE(rect.intersects(undo)) << other->objectName().toStdString();
    }
}

} // namespace
