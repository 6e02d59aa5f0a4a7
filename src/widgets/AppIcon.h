#pragma once

#include <QIcon>

namespace tolvane {

// The program's icon for its windows: the one compiled into the program, the same picture
// as the launcher's at 64 pixels, as large as title bars and task bars draw a window's icon.
// (Asking the icon theme for it would read the theme's index and load an icon engine before
// the first window is drawn, and a larger picture is converted and handed to the display at
// every start: milliseconds of the time to the first frame.)
QIcon appIcon();

} // namespace tolvane
