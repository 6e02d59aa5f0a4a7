// The keys a desktop user reaches for: Enter in a panel's boxes, the Tab key through the
// window, and the focus each control shows when the Tab key lands on it.
#include "PageLines.h"
#include "UserInput.h"
#include "WindowFixture.h"

#include "main_window/NameBox.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace tolvane;

namespace {

using Keys = WindowFixture;

// The name a test calls the control with the focus by: the tab strip hands its focus to its
// tab bar, which has no name of its own.
QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(none)");
    if (qobject_cast<QTabBar *>(focus))
        return focus->parentWidget()->objectName();
    return focus->objectName();
}

void chooseTab(frmMain &window, int index)
{
    QTabBar *bar = window.tabMain->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Enter (or the keypad's Enter) in a box of a panel runs that panel's command, as its
// button does; the text stays in the box.
TEST_F(Keys, EnterInAPanelsBoxRunsItsCommand)
{
    const struct {
        int tab;
        QLineEdit *frmMain::*box;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList expected;
    } cases[] = {
        {0, &frmMain::txtFind, Qt::Key_Return, Qt::NoModifier, {QStringLiteral("x1.txt"), QStringLiteral("x2.txt")}},
        {0, &frmMain::txtReplace, Qt::Key_Enter, Qt::KeypadModifier, {QStringLiteral("x1.txt"), QStringLiteral("x2.txt")}},
        {1, &frmMain::txtAddText, Qt::Key_Return, Qt::NoModifier, {QStringLiteral("x a1.txt"), QStringLiteral("x a2.txt")}},
        {1, &frmMain::txtAddText, Qt::Key_Enter, Qt::KeypadModifier, {QStringLiteral("x a1.txt"), QStringLiteral("x a2.txt")}},
    };
    a.createFiles({QStringLiteral("a1.txt"), QStringLiteral("a2.txt")});
    for (const auto &c : cases) {
        start();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        chooseTab(*window, c.tab);
        if (c.tab == 0) {
            QTest::mouseClick(window->txtFind, Qt::LeftButton);
            typeText(window->txtFind, QStringLiteral("a"));
            QTest::mouseClick(window->txtReplace, Qt::LeftButton);
            typeText(window->txtReplace, QStringLiteral("x"));
        } else {
            QTest::mouseClick(window->txtAddText, Qt::LeftButton);
            typeText(window->txtAddText, QStringLiteral("x "));
        }
        QLineEdit *box = (*window).*c.box;
        QTest::mouseClick(box, Qt::LeftButton);
        const QString typed = box->text();
        QTest::keyClick(box, c.key, c.modifiers);
        EXPECT_EQ(newLines(), padded(c.expected)) << box->objectName().toStdString();
        EXPECT_EQ(box->text(), typed);
        EXPECT_EQ(QApplication::focusWidget(), box);
        window.reset();
    }
}

// Enter held down runs the command once, not once a repeat; Enter with Shift or Ctrl, or in
// a box of the folder panel, runs nothing.
TEST_F(Keys, EnterHeldDownAddsOnceAndOtherEntersAddNothing)
{
    a.createFiles({QStringLiteral("a1.txt"), QStringLiteral("a2.txt")});
    start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    chooseTab(*window, 1);
    QTest::mouseClick(window->txtAddText, Qt::LeftButton);
    typeText(window->txtAddText, QStringLiteral("x "));

    QTest::keyPress(window->txtAddText, Qt::Key_Return);
    for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(window->txtAddText, &held);
    }
    QTest::keyRelease(window->txtAddText, Qt::Key_Return);
    EXPECT_EQ(newLines(), padded({QStringLiteral("x a1.txt"), QStringLiteral("x a2.txt")}));

    for (const Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        QTest::keyClick(window->txtAddText, Qt::Key_Return, modifier);
    QTest::mouseClick(window->txtType, Qt::LeftButton);
    QTest::keyClick(window->txtType, Qt::Key_Return);
    EXPECT_EQ(newLines(), padded({QStringLiteral("x a1.txt"), QStringLiteral("x a2.txt")}));
}

// The Tab key goes through each panel as it reads: its boxes, its options, then its button.
// At every stop the control shows that it has the focus: it looks otherwise than when the
// focus has moved on.
TEST_F(Keys, TabGoesThroughEachPanelAsItReadsAndEveryStopShowsTheFocus)
{
    const QStringList before{QStringLiteral("txtNewNames"), QStringLiteral("txtOldNames"),
                             QStringLiteral("vscOffset"), QStringLiteral("Dir1"),
                             QStringLiteral("Drive1"), QStringLiteral("txtType"),
                             QStringLiteral("cmdRename"), QStringLiteral("tabMain")};
    const QStringList after{QStringLiteral("chkHideExt"), QStringLiteral("cmdHelp"), QStringLiteral("txtNewNames")};
    const struct {
        int tab;
        QStringList panel;
    } cases[] = {
        {0, {QStringLiteral("txtFind"), QStringLiteral("txtReplace"), QStringLiteral("chkIgnoreCase"),
             QStringLiteral("chkRegex"), QStringLiteral("cmdReplace")}},
        {1, {QStringLiteral("txtAddText"), QStringLiteral("optAddText(0)"), QStringLiteral("cmdAddText")}},
        {2, {QStringLiteral("chkAddNumbers"), QStringLiteral("optAddNumbers(0)"), QStringLiteral("txtStartAt"),
             QStringLiteral("txtStep"), QStringLiteral("cmdAddNumbers")}},
        {3, {QStringLiteral("optCase(0)"), QStringLiteral("cmdCase")}},
    };
    // The caret, the text boxes' mark of the focus, stays on instead of blinking.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    a.createFiles(numbered(QStringLiteral("f%1.txt"), 30)); // so that the scroll bar takes the focus
    a.createFolder(QStringLiteral("sub"));
    start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const auto &c : cases) {
        chooseTab(*window, c.tab);
        QTest::mouseClick(window->txtNewNames, Qt::LeftButton);
        const QStringList expected = before + c.panel + after;
        QStringList visited{focusName()};
        QWidget *previous = QApplication::focusWidget();
        QImage previousFocused = previous->grab().toImage();
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(focusName());
            QWidget *focus = QApplication::focusWidget();
            EXPECT_TRUE(previous->grab().toImage() != previousFocused) << "no focus shown: " << visited[i - 1].toStdString();
            previous = focus;
            previousFocused = focus->grab().toImage();
        }
        EXPECT_EQ(visited, expected);
    }
    QApplication::setCursorFlashTime(flashTime);
}

} // namespace
