#include "app/StartupCheck.h"

#include <QtGlobal>

#include <cstdio>

namespace tolvane {

bool displayAvailable(const char *programName)
{
    // A platform chosen on purpose (offscreen, wayland, ...) is the user's business.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    std::fprintf(stderr,
                 "%s: no display found (DISPLAY is not set); to run without a screen use: "
                 "xvfb-run -a %s (from the Debian package xvfb)\n",
                 programName, programName);
    return false;
}

} // namespace tolvane
