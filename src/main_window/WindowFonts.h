#pragma once

#include <QFont>
#include <QList>

class QWidget;

namespace tolvane {

class NameBox;

// The fonts of the main window, which grow with the twip: a fixed-pitch font for the window
// and the names, so that names of equal length have equal widths and the two boxes and the
// ">" column share one line height, and the system's UI font for the browsing controls and
// the tab strip, at the size they were designed with (8.25 of the 9 design points).
namespace WindowFonts {

QFont fixedFont();
QFont uiFont();

// Gives every widget of the page the fixed font, at the window's size when a page of 21 lines
// fits the name boxes in it, else at the largest size that fits.
void fitPageFont(const QList<QWidget *> &pageWidgets);

} // namespace WindowFonts

} // namespace tolvane
