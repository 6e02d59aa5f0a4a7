#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace tolvane {

// The rules of the name table (rows 0 to 10000): how a load fills it and how extensions are
// split off and put back. Each takes the rows it works on; none keeps anything.

// The rows of the table a list of listCount entries fills: its count, but at most the
// 10,000 names the table holds (a longer list is refused, and the first 10,000 stay on show).
int tableCount(int listCount);

// Whether a list is longer than the table, which a load reports as error 9.
bool listTooLong(int listCount);

// A load's fill: rows 0 to listCount (at most to the table's last row) from entry(i), so
// that the row after the list gets the empty entry past its end; with fewer than 21
// entries, rows listCount + 1 to 21 are emptied too, so the single page shows empty lines.
void fillRows(std::vector<QString> &rows, int listCount, const std::function<QString(int)> &entry);

// Splits the extension off rows 0 to count - 1 of names into the same rows of extensions.
void splitExtensions(std::vector<QString> &names, std::vector<QString> &extensions, int count);

// Puts the extensions of rows 0 to count - 1 back behind the names.
void joinExtensions(std::vector<QString> &names, const std::vector<QString> &extensions, int count);

// While it lives, rows 0 to count - 1 of names are whole names, as a rename pass takes them:
// with the extensions hidden, each row's extension is put back behind its name when it is
// made and split off again when it goes, however the pass ends (refused, cancelled or run),
// so that the table holds bare names again as the option says. With them shown it does nothing.
class WholeNamesForPass
{
public:
    WholeNamesForPass(std::vector<QString> &names, std::vector<QString> &extensions, int count, bool hidden);
    ~WholeNamesForPass();
    WholeNamesForPass(const WholeNamesForPass &) = delete;
    WholeNamesForPass &operator=(const WholeNamesForPass &) = delete;

private:
    std::vector<QString> &m_names;
    std::vector<QString> &m_extensions;
    int m_count;
    bool m_hidden;
};

} // namespace tolvane
