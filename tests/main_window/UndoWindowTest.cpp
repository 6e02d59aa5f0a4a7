// Undo last rename in the window, on real folders: the button, its question and report, a
// restart in between, a second window while a pass runs, and journal files that do not read.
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
