#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace tolvane {

// The windows are laid out in twips, as their designs give them. A twip follows the system
// font, as it does on desktops whose "large fonts" setting makes every twip more pixels: with
// the 9 point font the windows were designed for, on a 96 dpi screen (a 12 pixel font), 15
// twips make one pixel, and a larger font makes every twip larger in proportion, so that the
// windows, their controls and their fonts grow together. A smaller font keeps the design's
// size.

// Pixels per twip for the application's font as it is now, no larger than the screen allows
// (see limitTwipsToScreen), and never smaller than the design's 1/15.
qreal pixelsPerTwip();

// Keeps the twip small enough that a window whose client area is `clientTwips`, in a frame
// of `frame` pixels, fits the primary screen's available area, so that a large font never
// makes the main window larger than the screen it is meant for; where even the design's size
// does not fit, the twip stays 1/15 pixel. Called before the window is laid out.
void limitTwipsToScreen(QSize clientTwips, QMargins frame);

// How many times the design's size the windows are drawn: pixelsPerTwip() * 15.
inline qreal twipScale()
{
    return pixelsPerTwip() * 15;
}

inline int px(int twips)
{
    return qRound(twips * pixelsPerTwip());
}

// The pixel size of a font the design gives in pixels at 96 dpi, grown with the twip and
// rounded down, so that a text never needs more room than its control grew by.
inline int fontPixels(int designPixels)
{
    return int(designPixels * twipScale() + 1e-6);
}

// A rectangle given in twips, in pixels. Its edges are rounded, not its size, so that
// controls that meet in twips meet in pixels at any scale.
inline QRect pxRect(int left, int top, int width, int height)
{
    const int x = px(left);
    const int y = px(top);
    return {x, y, px(left + width) - x, px(top + height) - y};
}

} // namespace tolvane
