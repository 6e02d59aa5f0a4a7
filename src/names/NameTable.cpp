/*
 * Free functions over caller-owned row vectors cap and fill loads at kMaxNames and move extensions
 * between two parallel vectors row by row. WholeNamesForPass joins them when built and splits them
 * when destroyed.
 */
#include "names/NameTable.h"

#include "names/ExtensionSplit.h"
#include "names/NameLimits.h"

#include <algorithm>

namespace tolvane {

int tableCount(int listCount)
{
    return std::min(listCount, kMaxNames);
}

bool listTooLong(int listCount)
{
    return listCount > kMaxNames;
}

void fillRows(std::vector<QString> &rows, int listCount, const std::function<QString(int)> &entry)
{
    const int last = std::min(listCount, kMaxNames);
    // The bound is inclusive: with listCount 5, rows 0 to 5 come from entry, so rows needs last +
    // 1 slots.
    for (int i = 0; i <= last; ++i)
        rows[size_t(i)] = entry(i);
    if (listCount < kPageRows) {
        // With 5 entries, rows 6 to 21 are cleared, so rows must hold at least 22 entries here.
        for (int i = listCount + 1; i <= kPageRows; ++i)
            rows[size_t(i)].clear();
    }
}

void splitExtensions(std::vector<QString> &names, std::vector<QString> &extensions, int count)
{
    for (int i = 0; i < count; ++i) {
        SplitName split = splitExtension(names[size_t(i)]);
        extensions[size_t(i)] = std::move(split.extension);
        names[size_t(i)] = std::move(split.base);
    }
}

void joinExtensions(std::vector<QString> &names, const std::vector<QString> &extensions, int count)
{
    for (int i = 0; i < count; ++i)
        names[size_t(i)] = joinExtension(names[size_t(i)], extensions[size_t(i)]);
}

WholeNamesForPass::WholeNamesForPass(std::vector<QString> &names, std::vector<QString> &extensions, int count,
                                     bool hidden)
    : m_names(names), m_extensions(extensions), m_count(count), m_hidden(hidden)
{
    if (m_hidden)
        joinExtensions(m_names, m_extensions, m_count);
}

// This runs on every exit from the owning scope, exceptions included, and splits the same count of
// rows that the constructor joined.
WholeNamesForPass::~WholeNamesForPass()
{
    if (m_hidden)
        splitExtensions(m_names, m_extensions, m_count);
}

} // namespace tolvane
