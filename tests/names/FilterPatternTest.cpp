/*
 * Tests how typed filter text becomes a pattern and how NamePattern matches names against it.
 * filterToPattern turns each plain space into a semicolon. NamePattern splits at semicolons and
 * commas into globs, each tried against the whole name while ignoring case; "*" and "?" are the
 * only wildcards. Empty sub-patterns are passed over when others are present. The pattern matches
 * everything when all sub-patterns are empty or any of them is "*".
 */
#include "names/FilterPattern.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace tolvane;

namespace {

TEST(FilterToPattern, OnlyPlainSpacesBecomeSeparators)
{
    struct Case
    {
        QString typed;
        QString pattern;
    };
    // Each space gives one separator, and runs are not merged: "a  b" becomes "a;;b", with an
    // empty sub-pattern in the middle.
    const Case cases[] = {
        {QStringLiteral("one.txt two.txt"), QStringLiteral("one.txt;two.txt")},
        {QStringLiteral("a  b"), QStringLiteral("a;;b")},
        {QStringLiteral("*.mp3 "), QStringLiteral("*.mp3;")},
        {QStringLiteral("one.txt,two.txt"), QStringLiteral("one.txt,two.txt")},
        {QString(), QString()},
        {QStringLiteral("   "), QStringLiteral(";;;")},
        {QStringLiteral("a\tb\u00A0c"), QStringLiteral("a\tb\u00A0c")}, // tab and no-break space stay
    };
    for (const Case &c : cases)
        EXPECT_EQ(filterToPattern(c.typed), c.pattern) << testing::PrintToString(c.typed);
}

TEST(NamePattern, EmptySubPatternsAloneMatchEverything)
{
    // Typing only spaces gives ";;;", so the filter then shows every name, even an empty one or
    // one starting with a dot.
    for (const QString &pattern : {QString(), QStringLiteral(";;;"), filterToPattern(QStringLiteral("   ")),
                                   QStringLiteral(",;"), QStringLiteral("*"), QStringLiteral("*.txt;*")}) {
        const NamePattern filter(pattern);
        EXPECT_TRUE(filter.matchesEverything()) << testing::PrintToString(pattern);
        EXPECT_TRUE(filter.matches(QString()));
        EXPECT_TRUE(filter.matches(QStringLiteral(".hidden")));
    }
    // A pattern built with no argument behaves like one built from an empty string.
    EXPECT_TRUE(NamePattern().matchesEverything());
    EXPECT_FALSE(NamePattern(QStringLiteral("*.txt")).matchesEverything());
}

struct MatchCase
{
    const char16_t *pattern;
    const char16_t *name;
    bool matches;
};

class NamePatternMatch : public testing::TestWithParam<MatchCase>
{
};

// A match must cover the whole name, so "*.mp3" fails on "song.mp3.bak".
TEST_P(NamePatternMatch, MatchesTheWholeNameIgnoringCase)
{
    const MatchCase &c = GetParam();
    const NamePattern pattern(QString::fromUtf16(c.pattern));
    EXPECT_EQ(pattern.matches(QString::fromUtf16(c.name)), c.matches);
}

// "*" may take zero characters, so "*.mp3" matches ".mp3". "?" needs exactly one, so both "?" and
// "*?" fail on an empty name. In ";*.txt;;" the empty sub-patterns are passed over and "*.txt"
// decides.
INSTANTIATE_TEST_SUITE_P(
    Globs, NamePatternMatch,
    testing::Values(MatchCase{u"*", u"", true},
                    MatchCase{u"*", u".hidden", true},
                    MatchCase{u"*.mp3", u"Song.MP3", true},
                    MatchCase{u"*.MP3", u"song.mp3", true},
                    MatchCase{u"*.mp3", u"song.mp3.bak", false},
                    MatchCase{u"*.mp3", u".mp3", true},
                    MatchCase{u"*.mp3", u"mp3", false},
                    MatchCase{u"*hello*", u"say hello there", true},
                    MatchCase{u"*hello*", u"hello", true},
                    MatchCase{u"*hello*", u"hell o", false},
                    MatchCase{u"a?c", u"abc", true},
                    MatchCase{u"a?c", u"ac", false},
                    MatchCase{u"a?c", u"abbc", false},
                    MatchCase{u"?", u"", false},
                    MatchCase{u"*?", u"", false},
                    MatchCase{u"*?", u"x", true},
                    MatchCase{u"a*b*c", u"aXbYbZc", true},
                    MatchCase{u"a*b*c", u"aXbYcZ", false},
                    MatchCase{u"song.mp3", u"SONG.MP3", true},
                    MatchCase{u"song.mp3", u"song.mp", false},
                    MatchCase{u"[ab].txt", u"a.txt", false}, // brackets are plain characters
                    MatchCase{u"[ab].txt", u"[AB].txt", true},
                    MatchCase{u"*.txt;*.mp3", u"a.mp3", true},
                    MatchCase{u"*.txt,*.mp3", u"a.txt", true},
                    MatchCase{u"*.txt;*.mp3", u"a.ogg", false},
                    MatchCase{u";*.txt;;", u"a.txt", true},
                    MatchCase{u"*.txt;;", u"a.ogg", false},
                    MatchCase{u"*.\u00C9T\u00C9", u"x.\u00E9t\u00E9", true}));

TEST(NamePattern, LoneSurrogatesMatchThemselves)
{
    // A byte that is not UTF-8, after a letter that folds, must still match itself.
    const QString name = QStringLiteral("A") + QChar(0xDCFF) + QStringLiteral(".TXT");
    EXPECT_TRUE(NamePattern(QStringLiteral("*") + QChar(0xDCFF) + QStringLiteral("*")).matches(name));
    EXPECT_FALSE(NamePattern(QStringLiteral("*") + QChar(0xDCFE) + QStringLiteral("*")).matches(name));
    // "?" takes the lone surrogate as one unit, while the letters around it still match regardless
    // of case.
    EXPECT_TRUE(NamePattern(QStringLiteral("a?.txt")).matches(name));
}

TEST(NamePattern, ManyStarsAgainstALongNameStayFast)
{
    // Backtracking into every star would take exponential time here.
    const NamePattern pattern(QStringLiteral("*a*a*a*a*a*a*b"));
    // Five thousand 'a' with no 'b' make every way of placing the stars fail. This case can only
    // fail by running too long, while the next, with a final 'b', must still match.
    const QString name(5000, QLatin1Char('a'));
    EXPECT_FALSE(pattern.matches(name));
    EXPECT_TRUE(pattern.matches(name + QLatin1Char('b')));
}

} // namespace
