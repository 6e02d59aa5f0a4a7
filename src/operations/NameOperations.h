#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvane {

// Gives row the text units: in place where the row shares its text with no other copy and
// does not grow, so that a pass over many rows allocates nothing for such rows.
void storeRowUnits(QString &row, std::u16string_view units);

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

// Replaces every occurrence of find in row, compared without regard to case as the file type
// patterns compare names, once, from left to right, as a text editor's "Replace all" does:
// the result is not searched again. Nothing happens for an empty find.
QString replaceAllIgnoringCase(const QString &row, const QString &find, const QString &replacement);

// replaceAllIgnoringCase over rows 0 to count - 1.
void replaceAllIgnoringCaseInRows(std::vector<QString> &rows, int count, const QString &find,
                                  const QString &replacement);

// Puts text before or after every row 0 to count - 1.
void addTextToRows(std::vector<QString> &rows, int count, const QString &text, bool before);

// Gives rows 0 to count - 1 the text as their whole name; nothing happens for an empty text.
void setTextOfRows(std::vector<QString> &rows, int count, const QString &text);

// The width of the running numbers: the digits of (listCount + 1).
int numberWidth(int listCount);

// Numbers 1 to count before or after rows 0 to count - 1, zero-filled to numberWidth(listCount)
// when leadingZeros is set.
void addNumbersToRows(std::vector<QString> &rows, int count, int listCount, bool leadingZeros,
                      bool before);

// Where running numbers start and how they step: start, start + step, ... in list order.
struct NumberRun {
    qint64 start = 1;
    qint64 step = 1;
    int leastWidth = 0; // a start typed with leading zeros ("001") pads to its own length
};

// The biggest start or step a box takes.
constexpr qint64 kNumberBoxLimit = 1000000;

// The value of a Start at or Step box: a whole number from 0 to kNumberBoxLimit, digits only
// (no sign, no spaces, no fraction); nothing for anything else.
std::optional<qint64> numberBoxValue(const QString &text);

// The run a Start at box and a Step box give, both already accepted by numberBoxValue.
NumberRun numberRun(const QString &startText, const QString &stepText);

// The width numbers of a run are padded to with Leading Zeros: the digits of the number that
// would follow the last of listCount numbers (start + listCount * step), and at least the
// run's least width. With the run's defaults that is numberWidth(listCount).
int numberWidth(const NumberRun &run, int listCount);

// The run's numbers before or after rows 0 to count - 1, zero-filled to numberWidth(run,
// listCount) when leadingZeros is set and to the run's least width in any case.
void addNumbersToRows(std::vector<QString> &rows, int count, int listCount, bool leadingZeros,
                      bool before, const NumberRun &run);

} // namespace tolvane
