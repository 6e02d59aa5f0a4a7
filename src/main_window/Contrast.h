#pragma once

#include <QColor>

namespace tolvane {

// The contrast of text against its background as accessibility guidelines measure it: the
// ratio of the two colours' relative luminances, each plus 0.05, from 1 (the same) to 21
// (black on white). Text wants at least 4.5.
qreal contrastRatio(const QColor &a, const QColor &b);

constexpr qreal kTextContrast = 4.5;

// The colour as it is when it stands out from the background at least `ratio` to 1; else of
// the same hue, darkened on a light background or lightened on a dark one until it does.
QColor readableOn(const QColor &colour, const QColor &background, qreal ratio = kTextContrast);

} // namespace tolvane
