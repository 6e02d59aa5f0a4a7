#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

namespace tolvane {

// Whether c ends a line of a page: LF, CR, and the characters that the text boxes read as a
// line or block break (U+2028, U+2029, and U+FDD0/U+FDD1, which they keep as frame marks).
// VT, FF and NEL are not among them: a box draws them inside their line, as it does any other
// character, and a name may hold them.
bool isLineBreak(QChar c);

// Text split into lines at those characters, CR LF counting as one break.
QStringList splitLines(QStringView text);

// The 21 lines of a page joined by CR LF (20 separators, none after the last line).
// lineAt(k) gives line k; an empty row gives an empty line.
QString pageText(const std::function<QString(int)> &lineAt);

// The page store: writes the text of the New Names box back into rows offset to
// offset + 20, one line a row, lines as splitLines reads them. With fewer than 21 lines the
// last one goes to row offset + 20 and the rows between keep their values; with more, row
// offset + 20 gets the rest of the text from line 20 on, joined by CR LF. A text whose lines
// are all empty (an emptied box) changes nothing.
// restore(line, row) turns a line as read back into the row's new value (see DisplayName.h).
void storePage(const QString &boxText, std::vector<QString> &rows, int offset,
               const std::function<QString(const QString &line, const QString &row)> &restore);

} // namespace tolvane
