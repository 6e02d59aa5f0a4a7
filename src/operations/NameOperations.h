#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace tolvane {

// Replaces the first occurrence of find in row, again and again from the start, until
// find no longer occurs. On the 101st replacement the row goes back to how it was and only
// its first occurrence is replaced; guardHit is then set. Nothing happens for an empty find
// or one equal to replacement. Comparison is by code unit.
QString replaceRepeated(const QString &row, const QString &find, const QString &replacement,
                        bool *guardHit = nullptr);

// replaceRepeated over rows 0 to count - 1; warn() runs once for each row that reaches the
// guard, in row order, before that row is set back.
void replaceInRows(std::vector<QString> &rows, int count, const QString &find,
                   const QString &replacement, const std::function<void()> &warn);

// Puts text before or after every row 0 to count - 1.
void addTextToRows(std::vector<QString> &rows, int count, const QString &text, bool before);

// The width of the running numbers: the digits of (listCount + 1).
int numberWidth(int listCount);

// Numbers 1 to count before or after rows 0 to count - 1, zero-filled to numberWidth(listCount)
// when leadingZeros is set.
void addNumbersToRows(std::vector<QString> &rows, int count, int listCount, bool leadingZeros,
                      bool before);

} // namespace tolvane
