#pragma once

#include <QByteArray>

namespace tolvane {

// The longest name, in bytes, that the file systems of this system keep.
inline constexpr int kMaxNameBytes = 255;

enum class NameRule { Fits, Empty, DotName, HoldsSlash, HoldsNul, TooLong };

// Whether name (the bytes a file is to be called) can name a file in a folder: not empty,
// not "." or "..", no "/" and no NUL, and at most 255 bytes. The rename of one file and the
// preview of a pass both ask this, so they refuse the same names.
NameRule checkName(const QByteArray &name);

} // namespace tolvane
