#pragma once

#include <QFont>
#include <QList>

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

} // namespace WindowFonts

} // namespace tolvane
