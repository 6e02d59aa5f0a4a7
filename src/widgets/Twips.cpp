#include "widgets/Twips.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace tolvane {

namespace {

constexpr qreal kDesignFontPixels = 12; // 9 points at 96 dots per inch

QSize g_limitTwips;
QMargins g_limitFrame;

// Pixels per twip with which the window of limitTwipsToScreen() fits the screen, or 0 when
// nothing limits the twip.
qreal screenLimit()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || g_limitTwips.isEmpty())
        return 0;
    const QSize room = screen->availableGeometry().size().shrunkBy(g_limitFrame);
    return std::min(qreal(room.width()) / g_limitTwips.width(), qreal(room.height()) / g_limitTwips.height());
}

} // namespace

void limitTwipsToScreen(QSize clientTwips, QMargins frame)
{
    g_limitTwips = clientTwips;
    g_limitFrame = frame;
}

qreal pixelsPerTwip()
{
    const QFont font = QGuiApplication::font();
    qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : 0;
    if (font.pointSizeF() > 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96;
        pixels = font.pointSizeF() * dpi / 72;
    }
    qreal perTwip = std::max<qreal>(pixels, kDesignFontPixels) / kDesignFontPixels / 15;
    if (const qreal limit = screenLimit(); limit > 0)
        perTwip = std::min(perTwip, limit);
    return std::max(perTwip, 1 / 15.0);
}

} // namespace tolvane
