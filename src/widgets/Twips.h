#pragma once

#include <QRect>
#include <QtGlobal>

namespace tolvane {

// The windows are laid out in twips, as their designs give them. A twip follows the system
// font, as it does on desktops whose "large fonts" setting makes every twip more pixels: with
// the 9 point font the windows were designed for, on a 96 dpi screen (a 12 pixel font), 15
// twips make one pixel, and a larger font makes every twip larger in proportion, so that the
// windows, their controls and their fonts grow together. A smaller font keeps the design's
// size.

// Pixels per twip for the application's font as it is now.
qreal pixelsPerTwip();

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
