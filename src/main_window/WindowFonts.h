#pragma once

#include <QFont>
#include <QList>

class QTabWidget;
class QWidget;

namespace tolvane {

class NameBox;

// The fonts of the main window: a fixed-pitch font for the names, so that names of equal
// length have equal widths and the two boxes and the ">" column share one line height,
// and the system's UI font for the browsing controls.
namespace WindowFonts {

QFont fixedFont();
QFont uiFont();

// Sizes the fixed font so that a page of 21 lines fills the name boxes, and gives it to
// every widget of the page.
void fitPageFont(const QList<QWidget *> &pageWidgets);

// Gives the tab strip the largest font, no larger than the UI font, with which its tabs end
// within `room` pixels of its left edge, so that they stay clear of what sits beside them.
void fitTabFont(QTabWidget *tabs, int room);

// Gives the control the largest font, no larger than the UI font, with which it needs no
// more height than it has.
void fitHeightFont(QWidget *control);

} // namespace WindowFonts

} // namespace tolvane
