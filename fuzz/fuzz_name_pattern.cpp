// File list patterns against a plain recursive matcher on short patterns and names.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "names/FilterPattern.h"

#include <vector>

using namespace tolvane;

namespace {

// Letters in both cases, '*' twice so that stars come up more often, '?', both separators, dot and
// space, and further code units given by number.
constexpr char16_t kAlphabet[] = {u'a', u'b', u'A', u'*', u'*', u'?', u';', u',', u'.', u' ',
                                  0xC9, 0xE9, 0xDF, 0x17F, 0x212A, u'k', 0xD801, 0xDC00, 0xDC28};

// Whether glob from g matches name from n; known[] remembers answers (0 unknown, 1 no, 2 yes)
// so that many stars stay quick.
bool modelMatches(QStringView glob, qsizetype g, QStringView name, qsizetype n, std::vector<char> &known)
{
    // The table has (glob.size()+1) rows of (name.size()+1) entries, at row g and column n. For
    // glob "a*" and name "ab" it holds 9 entries, and g=1, n=2 is entry 5.
    char &answer = known[static_cast<std::size_t>(g * (name.size() + 1) + n)];
    if (answer == 0) {
        bool matches;
        // The end of the glob matches only the end of the name. A star either matches nothing
        // (skip it) or takes one unit and stays. Anything else takes one unit, which must be '?'
        // or equal. Comparison is by code unit, so the caller folds both sides first.
        if (g == glob.size())
            matches = n == name.size();
        else if (glob[g] == QLatin1Char('*'))
            matches = modelMatches(glob, g + 1, name, n, known)
                      || (n < name.size() && modelMatches(glob, g, name, n + 1, known));
        else
            matches = n < name.size() && (glob[g] == QLatin1Char('?') || glob[g] == name[n])
                      && modelMatches(glob, g + 1, name, n + 1, known);
        answer = matches ? 2 : 1;
    }
    return answer == 2;
}

// Each space becomes ';' and everything else is kept: "*.a *.b" gives "*.a;*.b".
QString modelFilterToPattern(const QString &typed)
{
    QString pattern;
    for (QChar c : typed)
        pattern += c == QLatin1Char(' ') ? QLatin1Char(';') : c;
    return pattern;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const QStringView alphabet(kAlphabet, std::size(kAlphabet));
    // The low bit chooses whether the pattern is first converted as typed filter text.
    const bool typed = input.byte() & 1;
    QString patternText = input.name(14, alphabet);
    const QString name = input.name(16, alphabet);
    if (typed) {
        const QString converted = filterToPattern(patternText);
        FUZZ_CHECK(converted == modelFilterToPattern(patternText));
        patternText = converted;
    }

    // Split by hand: QRegularExpression gives up on text that is not valid UTF-16.
    std::vector<QString> globs;
    QString glob;
    // The added ';' flushes the last glob through the same branch. Empty pieces between adjacent
    // separators are dropped, so "a;;b," gives "a" and "b".
    for (QChar c : QString(patternText + QLatin1Char(';'))) {
        if (c != QLatin1Char(';') && c != QLatin1Char(',')) {
            glob += c;
        } else if (!glob.isEmpty()) {
            globs.push_back(foldCase(glob));
            glob.clear();
        }
    }
    const QString folded = foldCase(name);
    // With no globs the pattern matches every name; otherwise one matching glob is enough.
    bool modelMatch = globs.empty();
    for (const QString &each : globs) {
        // Each glob gets a fresh table sized for its own length.
        std::vector<char> known(static_cast<std::size_t>((each.size() + 1) * (folded.size() + 1)));
        modelMatch = modelMatch || modelMatches(each, 0, folded, 0, known);
    }

    const NamePattern pattern(patternText);
    // matches gets the raw name and matchesFolded the name already folded; both must agree with
    // the model.
    FUZZ_CHECK(pattern.matches(name) == modelMatch);
    FUZZ_CHECK(pattern.matchesFolded(folded) == modelMatch);
    if (globs.empty())
        FUZZ_CHECK(pattern.matchesEverything());
    // matchesEverything may be claimed only if the model matches this name too.
    if (pattern.matchesEverything())
        FUZZ_CHECK(modelMatch);
    return 0;
}
