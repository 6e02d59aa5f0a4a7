#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace tolvane {

// Search and replace by a regular expression in PCRE2's syntax, as a text editor's "Replace
// all" does it: every match, from left to right, is replaced once and the result is not
// searched again. In the replacement \1 to \9 stand for the pattern's groups (empty where a
// group took no part in the match) and \\ for a backslash; any other character, a backslash
// before anything else included, is taken as it is.
//
// Names are matched as the text they are; a byte that is not UTF-8 (a lone surrogate, see
// NameCodec.h) matches nothing, breaks no match around it and is kept exactly.
class PatternReplace
{
public:
    // Backtracking allowed for one match, far more than a sane pattern needs over a name of
    // at most 255 bytes, and far less than PCRE2's own default: a pattern that backtracks
    // without end gives up on a name in well under a millisecond.
    static constexpr unsigned kMatchLimit = 100000;

    PatternReplace(const QString &pattern, const QString &replacement, bool ignoreCase);
    ~PatternReplace();
    PatternReplace(const PatternReplace &) = delete;
    PatternReplace &operator=(const PatternReplace &) = delete;

    // Whether the pattern and the replacement can be used; if not, what is wrong with them.
    bool isValid() const { return m_error.isEmpty(); }
    // The fault, in a sentence, and where it lies.
    QString error() const { return m_error; }
    bool errorInReplacement() const { return m_errorInReplacement; }
    qsizetype errorPosition() const { return m_errorPosition; } // in characters, from 1

    enum class Outcome { Unchanged, Changed, LimitReached };
    // Replaces in row. A row on which the engine reaches its limit is left as it was. The row
    // is written in place where it can be (see storeRowUnits); one PatternReplace serves one
    // thread, as its work buffer is reused from row to row.
    Outcome apply(QString &row) const;

private:
    struct Piece {
        QString text;  // taken as it is, when group is 0
        int group = 0; // 1 to 9: that group's text
    };
    struct Engine;
    std::unique_ptr<Engine> m_engine;
    std::vector<Piece> m_replacement;
    mutable std::u16string m_work; // the row being replaced
    QString m_error;
    bool m_errorInReplacement = false;
    qsizetype m_errorPosition = 0;
};

// What a replace by pattern over rows found: the rows on which the engine reached its limit.
struct PatternRowsReport {
    std::vector<int> limitRows;
};

// replace.apply over rows 0 to count - 1; replace must be valid.
PatternRowsReport replacePatternInRows(std::vector<QString> &rows, int count, const PatternReplace &replace);

} // namespace tolvane
