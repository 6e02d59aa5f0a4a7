#pragma once

#include <QIcon>

namespace tolvane {

// The program's icon for its windows: the icon theme's, as installed with the launcher, or
// else the one compiled into the program.
QIcon appIcon();

} // namespace tolvane
