/*
 * Loads the window icon from the program's compiled-in resources.
 */
#include "main_window/AppIcon.h"

#include <QString>

namespace tolvane {

QIcon appIcon()
{
    return QIcon(QStringLiteral(":/icons/tolvane-64.png"));
}

} // namespace tolvane
