#pragma once

#include <QtGlobal>

namespace tolvane {

// The windows are laid out in twips, as their designs give them; 15 make one pixel at 96
// dots per inch.
inline int px(int twips)
{
    return qRound(twips / 15.0);
}

} // namespace tolvane
