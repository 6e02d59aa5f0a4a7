/*
 * Computes the contrast ratio of two colours from their relative luminances, and finds a readable
 * text colour by stepping a colour's HSL lightness, one hundredth at a time, towards white or
 * black.
 */
#include "main_window/Contrast.h"

#include <algorithm>
#include <cmath>

namespace tolvane {

namespace {

qreal channel(qreal value)
{
    // Turns one sRGB channel in 0..1 into linear light: a straight division at or below 0.04045,
    // the power curve above it.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

qreal luminance(const QColor &colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

qreal contrastRatio(const QColor &a, const QColor &b)
{
    const qreal first = luminance(a) + 0.05;
    const qreal second = luminance(b) + 0.05;
    // Larger over smaller, so the order of a and b does not matter; white against black gives 1.05
    // / 0.05 = 21.
    return std::max(first, second) / std::min(first, second);
}

QColor readableOn(const QColor &colour, const QColor &background, qreal ratio)
{
    if (contrastRatio(colour, background) >= ratio)
        return colour;
    // Towards whichever of black and white stands out more (one of them is at least 4.58 to 1
    // from any background).
    const bool lighten = contrastRatio(Qt::white, background) > contrastRatio(Qt::black, background);
    const QColor hsl = colour.toHsl();
    for (int step = 1; step <= 100; ++step) {
        // At step 100 the lightness reaches 1 or 0, which is white or black.
        const qreal lightness = lighten ? hsl.lightnessF() + (1 - hsl.lightnessF()) * step / 100
                                        : hsl.lightnessF() * (100 - step) / 100;
        const QColor candidate = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness);
        if (contrastRatio(candidate, background) >= ratio)
            return candidate.toRgb();
    }
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace tolvane
