#include "PageLines.h"
#include "SystemFont.h"
#include "WindowFixture.h"

#include "main_window/DriveChooser.h"
#include "main_window/FolderChooser.h"
#include "main_window/NameBox.h"
#include "main_window/PageGutter.h"
#include "main_window/WindowPlacement.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QStyle>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

using namespace tolvane;

namespace {

// Where a frame goes on a screen: centred along each side where it fits, else against the
// area's left or top edge, never above or left of it.
TEST(WindowPlacementRule, InsideTheAreaWhenItFitsElseFromItsTopLeft)
{
    const struct {
        QSize frame;
        QRect area;
        QPoint expected;
    } cases[] = {
        {{640, 490}, {0, 0, 1366, 768}, {363, 139}},     // the design's size
        {{996, 746}, {0, 0, 1366, 768}, {185, 11}},      // 14 point: just fits
        {{996, 746}, {0, 32, 1366, 736}, {185, 32}},     // ... under a panel it is one pixel too tall
        {{1366, 768}, {0, 0, 1366, 768}, {0, 0}},        // exactly the area
        {{640, 490}, {0, 0, 683, 384}, {21, 0}},         // scale 2: too tall, wide enough
        {{996, 746}, {0, 0, 683, 384}, {0, 0}},          // too wide and too tall
        {{640, 490}, {1366, 100, 683, 384}, {1387, 100}}, // a second screen, to the right
    };
    for (const auto &c : cases) {
        EXPECT_EQ(frameTopLeftInside(c.frame, c.area), c.expected)
            << c.frame.width() << "x" << c.frame.height() << " in " << c.area.width() << "x"
            << c.area.height();
    }
}

class WindowAtFontSize : public WindowFixture, public ::testing::WithParamInterface<int>
{
};

// Whether a control's text shows whole in it, by the control's own measure of what it needs.
void expectWhole(QWidget *control)
{
    const std::string name = control->objectName().toStdString();
    const QFontMetrics metrics = control->fontMetrics();
    EXPECT_LE(metrics.height(), control->height()) << name;
    if (auto *label = qobject_cast<QLabel *>(control)) {
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << name;
    } else if (auto *button = qobject_cast<QPushButton *>(control)) {
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        EXPECT_LE(metrics.horizontalAdvance(button->text()) + margin, button->width()) << name;
    } else if (qobject_cast<QAbstractButton *>(control)) {
        EXPECT_LE(control->sizeHint().width(), control->width()) << name; // check boxes and options
    }
}

// A twip follows the system font: the window, every control and the fonts grow together, so
// nothing is cut at 12 or 14 points that shows whole at 9; but the window grows no larger
// than the screen's available area holds it with its frame (the tests' screen is 1366 x 768,
// where 14 points would make it too tall).
TEST_P(WindowAtFontSize, GrowsWithTheSystemFontAndShowsEveryTextWhole)
{
    const int points = GetParam();
    const SystemFontSize systemFont(points);
    a.createFiles(numbered(QStringLiteral("Roma 2026 - %1.jpg"), 30));
    a.createFolder(QStringLiteral("Rome 2026"));
    start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect area = window->screen()->availableGeometry();
    ASSERT_EQ(area.size(), QSize(1366, 768));
    const QSize room = area.size().shrunkBy(WindowPlacement::estimatedFrame(window.get()));
    const qreal fits = std::min(room.width() / 640.0, room.height() / 516.0);
    const qreal scale = std::max(1.0, std::min(points / 9.0, fits));
    if (points == 9 || points == 12)
        EXPECT_EQ(scale, points / 9.0);
    else
        EXPECT_LT(scale, points / 9.0); // 14 points: as tall as the screen holds

    EXPECT_EQ(window->size(), QSize(qRound(640 * scale), qRound(516 * scale)));
    // Controls keep their places in proportion: the names panel starts at 2040 twips.
    EXPECT_EQ(window->Picture1->x(), qRound(136 * scale));
    EXPECT_EQ(window->txtNewNames->width(), qRound((2760 + 4440) / 15.0 * scale) - qRound(2760 / 15.0 * scale));

    // The fonts: the window's and the names' at 12 pixels a 9 point font, the browsing
    // controls' and the tabs' at the design's 8.25 points, all in proportion.
    const int fontPixels = int(12 * scale + 1e-6);
    EXPECT_EQ(QFontInfo(window->font()).pixelSize(), fontPixels);
    for (QWidget *names : {static_cast<QWidget *>(window->txtOldNames), static_cast<QWidget *>(window->txtNewNames),
                           static_cast<QWidget *>(window->Label5)}) {
        EXPECT_EQ(QFontInfo(names->font()).pixelSize(), fontPixels) << names->objectName().toStdString();
    }
    for (QWidget *browsing : {static_cast<QWidget *>(window->Dir1), static_cast<QWidget *>(window->Drive1),
                              static_cast<QWidget *>(window->txtType), static_cast<QWidget *>(window->tabMain)}) {
        EXPECT_EQ(QFontInfo(browsing->font()).pixelSize(), int(11 * scale + 1e-6))
            << browsing->objectName().toStdString();
    }

    // A whole page of 21 lines shows in the name boxes.
    const qreal page = 21 * QFontMetricsF(window->txtNewNames->font()).lineSpacing();
    EXPECT_LE(page + 2 * window->txtNewNames->document()->documentMargin(),
              window->txtNewNames->viewport()->height());

    // Every caption shows whole, on every panel.
    for (int tab = 0; tab < 3; ++tab) {
        window->tabMain->setCurrentIndex(tab);
        for (QWidget *control : window->findChildren<QWidget *>()) {
            if (!control->isVisible())
                continue;
            const bool captioned = qobject_cast<QLabel *>(control)
                || (qobject_cast<QAbstractButton *>(control) && !control->property("text").toString().isEmpty());
            // The marks' column draws its own, one a line; the drive list's text is the
            // place's whole name, shortened in its middle where it is long.
            if ((captioned && control != window->Label5) || qobject_cast<QLineEdit *>(control)
                || control == window->Drive1)
                expectWhole(control);
        }
    }
    // The tabs show whole and end before the check box that shares their row.
    QTabBar *tabs = window->tabMain->tabBar();
    EXPECT_GE(tabs->width(), tabs->sizeHint().width());
    EXPECT_LT(tabs->mapTo(window.get(), QPoint(tabs->sizeHint().width(), 0)).x(),
              window->chkHideExt->mapTo(window.get(), QPoint(0, 0)).x());
    // A folder's name shows whole in the folder list.
    const QModelIndex folder = window->Dir1->model()->index(window->Dir1->model()->rowCount() - 1, 0);
    ASSERT_EQ(folder.data().toString(), QStringLiteral("Rome 2026"));
    EXPECT_LE(window->Dir1->visualRect(folder).right(), window->Dir1->viewport()->width());

    // The window lies inside the screen's available area where it fits there, and its top
    // left corner always does.
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(area.contains(frame.topLeft()));
    if (frame.width() <= area.width())
        EXPECT_TRUE(frame.left() >= area.left() && frame.right() <= area.right());
    else
        EXPECT_EQ(frame.left(), area.left());
    if (frame.height() <= area.height())
        EXPECT_TRUE(frame.top() >= area.top() && frame.bottom() <= area.bottom());
    else
        EXPECT_EQ(frame.top(), area.top());
}

INSTANTIATE_TEST_SUITE_P(Points, WindowAtFontSize, ::testing::Values(9, 12, 14));

} // namespace
