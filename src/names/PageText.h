#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tolvane {

// The 21 lines of a page joined by CR LF (20 separators, none after the last line).
// lineAt(k) gives line k; an empty row gives an empty line.
QString pageText(const std::function<QString(int)> &lineAt);

// The page store: writes the CR LF text of the New Names box back into rows
// offset to offset + 20. The first 20 CRs each end a line and drop the character after
// them; the rest, whatever it holds, goes to row offset + 20. An empty text changes nothing.
// restore(line, row) turns a line as read back into the row's new value (see DisplayName.h).
void storePage(const QString &boxText, std::vector<QString> &rows, int offset,
               const std::function<QString(const QString &line, const QString &row)> &restore);

} // namespace tolvane
