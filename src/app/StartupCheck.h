#pragma once

namespace tolvane {

// Whether a display can be reached. Without one, says so in one line (with how to run the
// program under Xvfb) instead of leaving the toolkit to fail.
bool displayAvailable(const char *programName);

} // namespace tolvane
