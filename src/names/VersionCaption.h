#pragma once

#include <QString>

namespace tolvane {

// "Ver. 1.017  (11/Apr/2002)" for revision 17: the revision zero-filled to three digits.
QString versionCaption(int revision);

} // namespace tolvane
