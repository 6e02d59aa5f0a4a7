#include "main_window/WindowFonts.h"

#include "main_window/NameBox.h"
#include "names/NameLimits.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>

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

} // namespace tolvane::WindowFonts
