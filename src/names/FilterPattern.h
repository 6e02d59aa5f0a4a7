#pragma once

#include "names/CaseFold.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace tolvane {

// The typed file-type filter as the file list receives it: every space becomes ";".
QString filterToPattern(const QString &typed);

// A file list pattern: sub-patterns separated by ";" or ",", "*" any run and "?" any one
// character, case ignored. Empty sub-patterns are ignored; with no other sub-pattern,
// every name matches.
class NamePattern
{
public:
    explicit NamePattern(const QString &pattern = QStringLiteral("*"));

    bool matchesEverything() const { return m_globs.empty(); }
    // name must already be case-folded with foldCase (CaseFold.h); QString::toCaseFolded
    // does as well except for names with lone surrogates.
    bool matchesFolded(QStringView foldedName) const;
    bool matches(const QString &name) const { return matchesFolded(foldCase(name)); }

private:
    std::vector<QString> m_globs; // case-folded sub-patterns
};

} // namespace tolvane
