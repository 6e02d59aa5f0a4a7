#pragma once

#include <QIcon>

namespace tolvane {

// The program's icon for its windows: the one compiled into the program, the same picture
// as the launcher's. (Asking the icon theme for it would read the theme's index and load an
// icon engine before the first window is drawn, a few milliseconds of every start.)
QIcon appIcon();

} // namespace tolvane
