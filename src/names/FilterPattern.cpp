#include "names/FilterPattern.h"

#include <algorithm>

namespace tolvane {

namespace {

// Whole-name glob match: '*' any run, '?' one code unit. On a mismatch only the last '*'
// is widened, which is enough because an earlier '*' can never do better; the work stays
// proportional to name length times glob length at worst, never exponential.
bool globMatches(QStringView glob, QStringView name)
{
    qsizetype g = 0;
    qsizetype n = 0;
    qsizetype starAt = -1; // the last '*' seen in glob
    qsizetype starName = 0; // where in name that '*' currently ends
    const qsizetype globSize = glob.size();
    const qsizetype nameSize = name.size();
    while (n < nameSize) {
        if (g < globSize && glob[g] == u'*') {
            starAt = g++;
            starName = n;
        } else if (g < globSize && (glob[g] == u'?' || glob[g] == name[n])) {
            ++g;
            ++n;
        } else if (starAt >= 0) {
            g = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (g < globSize && glob[g] == u'*')
        ++g;
    return g == globSize;
}

} // namespace

QString filterToPattern(const QString &typed)
{
    QString pattern = typed;
    pattern.replace(QLatin1Char(' '), QLatin1Char(';'));
    return pattern;
}

NamePattern::NamePattern(const QString &pattern)
{
    bool everyName = false;
    const qsizetype size = pattern.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && pattern[i] != u';' && pattern[i] != u',')
            continue;
        if (i > start) {
            QString glob = foldCase(pattern.mid(start, i - start));
            // A glob of stars alone matches every name, which makes the whole pattern do so.
            if (std::all_of(glob.cbegin(), glob.cend(), [](QChar c) { return c == u'*'; }))
                everyName = true;
            else
                m_globs.push_back(std::move(glob));
        }
        start = i + 1;
    }
    if (everyName)
        m_globs.clear();
}

bool NamePattern::matchesFolded(QStringView foldedName) const
{
    if (m_globs.empty())
        return true;
    return std::any_of(m_globs.cbegin(), m_globs.cend(),
                       [foldedName](const QString &glob) { return globMatches(glob, foldedName); });
}

} // namespace tolvane
