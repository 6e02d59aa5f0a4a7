#include "widgets/Twips.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace tolvane {

namespace {

constexpr qreal kDesignFontPixels = 12; // 9 points at 96 dots per inch

} // namespace

qreal pixelsPerTwip()
{
    const QFont font = QGuiApplication::font();
    qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : 0;
    if (font.pointSizeF() > 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96;
        pixels = font.pointSizeF() * dpi / 72;
    }
    return std::max<qreal>(pixels, kDesignFontPixels) / kDesignFontPixels / 15;
}

} // namespace tolvane
