#include "main_window/WindowFonts.h"

#include "main_window/NameBox.h"
#include "names/NameLimits.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QStyleOption>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace tolvane::WindowFonts {

QFont fixedFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    return font;
}

QFont uiFont()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

void fitPageFont(const QList<QWidget *> &pageWidgets)
{
    NameBox *box = nullptr;
    for (QWidget *widget : pageWidgets) {
        if (auto *candidate = qobject_cast<NameBox *>(widget))
            box = candidate;
    }
    if (!box)
        return;
    const int scrollBar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
    const qreal available = box->height() - scrollBar - 2 * box->document()->documentMargin();

    // The largest size from 16 down to 8 pixels whose page fits (8 if none does). Every size
    // tried loads a font, so the search starts where the line spacing at 16 pixels points.
    QFont font = fixedFont();
    const auto fits = [&font, available](int pixels) {
        font.setPixelSize(pixels);
        return QFontMetricsF(font).lineSpacing() * kPageRows <= available;
    };
    font.setPixelSize(16);
    const qreal spacingAt16 = QFontMetricsF(font).lineSpacing();
    int pixels = spacingAt16 * kPageRows <= available
        ? 16
        : std::clamp(int(16 * available / (spacingAt16 * kPageRows)), 8, 15);
    if (pixels < 16 && fits(pixels)) {
        while (pixels < 15 && fits(pixels + 1))
            ++pixels;
    } else {
        while (pixels > 8 && !fits(pixels))
            --pixels;
    }
    font.setPixelSize(pixels);
    for (QWidget *widget : pageWidgets) {
        QFont own = font;
        own.setUnderline(widget->font().underline());
        widget->setFont(own);
    }
}

namespace {

// Steps the UI font down by half points until fits() holds for the widget, or 6 points.
void shrinkUntil(QWidget *widget, const std::function<bool()> &fits)
{
    QFont font = uiFont();
    widget->setFont(font);
    if (font.pointSizeF() <= 0) {
        for (int pixels = font.pixelSize(); !fits() && pixels > 8; --pixels) {
            font.setPixelSize(pixels - 1);
            widget->setFont(font);
        }
        return;
    }
    for (qreal points = font.pointSizeF(); !fits() && points > 6; points -= 0.5) {
        font.setPointSizeF(points - 0.5);
        widget->setFont(font);
    }
}

} // namespace

void fitTabFont(QTabWidget *tabs, int room)
{
    shrinkUntil(tabs, [tabs, room] { return tabs->tabBar()->sizeHint().width() <= room; });
}

namespace {

// The height in which a combo box or a line edit draws its text, by the style's own measure.
int textRoom(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.rect = combo->rect();
        option.frame = combo->hasFrame();
        option.editable = combo->isEditable();
        return combo->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
            .height();
    }
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        option.lineWidth = edit->hasFrame()
            ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
            : 0;
        const QMargins margins = edit->textMargins();
        const int lineEditMargin = 1; // the line edit's own space above and below its text
        return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).height()
            - margins.top() - margins.bottom() - 2 * lineEditMargin;
    }
    return control->contentsRect().height();
}

} // namespace

void fitHeightFont(QWidget *control)
{
    shrinkUntil(control, [control] { return QFontMetrics(control->font()).height() <= textRoom(control); });
}

} // namespace tolvane::WindowFonts
