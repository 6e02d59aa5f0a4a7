// The marks beside the page follow what the user types and does, and say what the rename pass
// will do with each line's row.
#include "PageLines.h"
#include "UserInput.h"
#include "WindowFixture.h"

#include "main_window/NameBox.h"
#include "main_window/PageGutter.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

using namespace tolvane;

namespace {

QString unchangedPage()
{
    return QString(21, u'.');
}

} // namespace

using Marks = WindowFixture;

TEST_F(Marks, FollowTheKeysTypedOnThePage)
{
    a.createFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    a.createFile(QStringLiteral(".hidden"));
    start();
    window->show();
    NameBox *box = window->txtNewNames;
    box->setFocus();
    EXPECT_EQ(marksOf(*window), unchangedPage());

    // A name of its own: a rename. Then the name of the next row: taken by that file.
    QTest::keyClick(box, Qt::Key_End);
    typeText(box, QStringLiteral("x"));
    EXPECT_EQ(marksOf(*window), QStringLiteral("r") + QString(20, u'.'));
    QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
    typeText(box, QStringLiteral("b.txt"));
    EXPECT_EQ(newLines().first(), QStringLiteral("b.txt"));
    EXPECT_EQ(marksOf(*window), QStringLiteral("f") + QString(20, u'.'));

    // The reason is the mark's tooltip and is read to assistive tools.
    auto *gutter = window->Label5;
    int y = 0;
    while (y < gutter->height() && gutter->lineAt(y) != 0)
        ++y;
    ASSERT_LT(y, gutter->height());
    const QPoint onFirstLine(gutter->width() / 2, y);
    QHelpEvent help(QEvent::ToolTip, onFirstLine, gutter->mapToGlobal(onFirstLine));
    QApplication::sendEvent(gutter, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("will fail: name taken by another file in this folder"));
    EXPECT_TRUE(gutter->accessibleDescription().contains(QStringLiteral("line 1 will fail")));

    // A dot file is taken too; a line past the end of the list is never marked.
    QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
    typeText(box, QStringLiteral(".hidden"));
    EXPECT_EQ(marksOf(*window).left(1), QStringLiteral("f"));
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    typeText(box, QStringLiteral("ghost"));
    EXPECT_EQ(marksOf(*window).mid(3), QString(18, u'.'));

    // A name that an earlier row gives up is free for the rows after it, as in the pass.
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    typeText(box, QStringLiteral("x.txt"));
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    typeText(box, QStringLiteral("a.txt"));
    EXPECT_EQ(newLines().mid(0, 2), QStringList({QStringLiteral("x.txt"), QStringLiteral("a.txt")}));
    EXPECT_EQ(marksOf(*window).left(2), QStringLiteral("rr"));

    // A load draws the page from the folder again: nothing to rename.
    window->txtType->setText(QStringLiteral("*.txt"));
    EXPECT_EQ(marksOf(*window), unchangedPage());
}

TEST_F(Marks, FollowOperationsPagesAndHiddenExtensions)
{
    a.createFiles(numbered(QStringLiteral("f%1.txt"), 30));
    a.createFile(QStringLiteral("f00002"));
    start();
    // f00002 (no extension) sorts first; hiding extensions makes f00002.txt's bare name the same,
    // but the pass compares the whole names, extensions put back: nothing changes.
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    EXPECT_EQ(marksOf(*window), unchangedPage());

    // Numbers before every name: every row of every page will be renamed.
    window->tabMain->setCurrentIndex(2);
    QTest::mouseClick(window->cmdAddNumbers, Qt::LeftButton);
    EXPECT_EQ(marksOf(*window), QString(21, u'r'));
    QTest::keyClick(window->txtNewNames, Qt::Key_PageDown);
    EXPECT_EQ(window->Offset, 10);
    EXPECT_EQ(marksOf(*window), QString(21, u'r'));

    // Two rows given one name: the first in the list gets it.
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    QStringList page = newLines();
    page[1] = page[0];
    setNewLines(page);
    EXPECT_EQ(marksOf(*window).left(2), QStringLiteral("rf"));
}

// Past the first 512 rows the marks rest on work kept from earlier pages: a name taken or given
// up on the first page, by a command or by typing, must count on the last.
TEST_F(Marks, FollowANameTakenOrGivenUpManyPagesBefore)
{
    a.createFiles(numbered(QStringLiteral("f%1.txt"), 600));
    start();
    window->show();
    NameBox *box = window->txtNewNames;
    box->setFocus();
    const auto typeOverLine = [box](const QString &text) {
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
        typeText(box, text);
    };
    const auto pageTo = [&](Qt::Key key, int offset) {
        for (int presses = 0; presses < 40 && window->Offset != offset; ++presses)
            QTest::keyClick(box, key);
        ASSERT_EQ(window->Offset, offset);
    };

    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    typeOverLine(QStringLiteral("z.txt"));
    EXPECT_EQ(marksOf(*window).left(1), QStringLiteral("r"));
    pageTo(Qt::Key_PageDown, 579);
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    typeOverLine(QStringLiteral("q.txt"));
    EXPECT_EQ(marksOf(*window).right(1), QStringLiteral("r"));

    // Replace gives the first row the last line's name: the first in the list gets it.
    QTest::keyClicks(window->txtFind, QStringLiteral("z.txt"));
    QTest::keyClicks(window->txtReplace, QStringLiteral("q.txt"));
    QTest::mouseClick(window->cmdReplace, Qt::LeftButton);
    EXPECT_EQ(window->Offset, 579);
    EXPECT_EQ(newLines().last(), QStringLiteral("q.txt"));
    EXPECT_EQ(marksOf(*window).right(1), QStringLiteral("f"));

    // Typed back on the first page, the first row's own name frees it again.
    box->setFocus();
    pageTo(Qt::Key_PageUp, 0);
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    typeOverLine(oldLines().first());
    EXPECT_EQ(marksOf(*window).left(1), QStringLiteral("."));
    pageTo(Qt::Key_PageDown, 579);
    EXPECT_EQ(marksOf(*window).right(1), QStringLiteral("r"));
}
