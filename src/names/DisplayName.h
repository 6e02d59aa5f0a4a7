#pragma once

#include <QString>

namespace tolvane {

// How a name is drawn on one line of a name box: each code unit maps to exactly one
// code unit, so positions line up. Control characters (U+0000 to U+001F, U+007F) show as
// their Control Pictures symbol (U+2400 + c, U+2421), U+2028/U+2029 as U+21B5/U+00B6,
// U+FDD0/U+FDD1 (which the text box keeps for itself) as U+FFFD,
// and a lone surrogate (which is how a byte that is not UTF-8 is held, see NameCodec.h)
// shows as U+FFFD. Everything else stays as it is.
QString displayName(const QString &name);

// The inverse for a line read back from the box: when the line equals how the row was
// drawn, the row itself; otherwise the line, with the unchanged head and tail (found by
// comparing with the drawn text) taken from the row, so hidden characters that the user
// did not touch survive an edit elsewhere in the name.
QString restoreName(const QString &line, const QString &row);

} // namespace tolvane
