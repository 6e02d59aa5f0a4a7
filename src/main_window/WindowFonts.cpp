#include "main_window/WindowFonts.h"

#include "main_window/NameBox.h"
#include "widgets/Twips.h"
#include "names/NameLimits.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace tolvane::WindowFonts {

QFont fixedFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(fontPixels(12)); // 9 points at 96 dpi, grown with the twip
    return font;
}

QFont uiFont()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(fontPixels(11)); // 8.25 points at 96 dpi, grown with the twip
    return font;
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

    // The window's font when its page fits, which it does in the usual fixed-pitch fonts;
    // else the largest size down to 8 pixels whose page fits (8 if none does). Every size
    // tried loads a font, so the search starts where the line spacing at full size points.
    QFont font = fixedFont();
    const int full = font.pixelSize();
    const auto fits = [&font, available](int pixels) {
        font.setPixelSize(pixels);
        return QFontMetricsF(font).lineSpacing() * kPageRows <= available;
    };
    const qreal spacingAtFull = QFontMetricsF(font).lineSpacing();
    int pixels = spacingAtFull * kPageRows <= available
        ? full
        : std::clamp(int(full * available / (spacingAtFull * kPageRows)), 8, std::max(8, full - 1));
    if (pixels < full && fits(pixels)) {
        while (pixels < full - 1 && fits(pixels + 1))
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
