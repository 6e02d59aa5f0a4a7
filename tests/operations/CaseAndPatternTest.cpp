// Change of case and replace by pattern, as tables of names before and after.
#include "operations/CaseChange.h"
#include "operations/PatternReplace.h"

#include "names/NameCodec.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace tolvane;

namespace {

// Names are written as bytes and decoded as the window decodes them, so that bytes that are
// not UTF-8 come through as they do from a folder.
QString name(const char *bytes)
{
    return decodeFileName(bytes);
}

struct CaseCase {
    const char *before;
    const char *lower, *upper, *title, *sentence;
};

class ChangeCase : public testing::TestWithParam<CaseCase>
{
};

TEST_P(ChangeCase, GivesEachRuleItsCase)
{
    const CaseCase &c = GetParam();
    EXPECT_EQ(changeCase(name(c.before), CaseRule::Lower), name(c.lower));
    EXPECT_EQ(changeCase(name(c.before), CaseRule::Upper), name(c.upper));
    EXPECT_EQ(changeCase(name(c.before), CaseRule::Title), name(c.title));
    EXPECT_EQ(changeCase(name(c.before), CaseRule::Sentence), name(c.sentence));
    // Rows up to the count only.
    std::vector<QString> rows{name(c.before), name(c.before)};
    changeCaseOfRows(rows, 1, CaseRule::Upper);
    EXPECT_EQ(rows[0], name(c.upper));
    EXPECT_EQ(rows[1], name(c.before));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChangeCase,
    testing::Values(
        CaseCase{"the song.MP3", "the song.mp3", "THE SONG.MP3", "The Song.mp3", "The song.mp3"},
        CaseCase{"01 - the SONG", "01 - the song", "01 - THE SONG", "01 - The Song", "01 - The song"},
        // Digits belong to their word.
        CaseCase{"01the", "01the", "01THE", "01the", "01The"},
        CaseCase{"a-b_c(d[e]f.g", "a-b_c(d[e]f.g", "A-B_C(D[E]F.G", "A-B_C(D[E]f.g", "A-b_c(d[e]f.g"},
        CaseCase{"o'BRIEN  x", "o'brien  x", "O'BRIEN  X", "O'brien  X", "O'brien  x"},
        CaseCase{"", "", "", "", ""},
        // Letters past ASCII by Unicode's rules.
        CaseCase{"\xc3\xa9t\xc3\xa9 \xc3\x89T\xc3\x89", "\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9",
                 "\xc3\x89T\xc3\x89 \xc3\x89T\xc3\x89", "\xc3\x89t\xc3\xa9 \xc3\x89t\xc3\xa9",
                 "\xc3\x89t\xc3\xa9 \xc3\xa9t\xc3\xa9"},
        CaseCase{"stra\xc3\x9f" "e", "stra\xc3\x9f" "e", "STRASSE", "Stra\xc3\x9f" "e", "Stra\xc3\x9f" "e"},
        CaseCase{"\xc3\x9f", "\xc3\x9f", "SS", "Ss", "Ss"},
        // A letter outside the Basic Multilingual Plane: Deseret long I and its small form.
        CaseCase{"\xf0\x90\x90\x80x", "\xf0\x90\x90\xa8x", "\xf0\x90\x90\x80X", "\xf0\x90\x90\x80x",
                 "\xf0\x90\x90\x80x"},
        // Bytes that are not UTF-8 stay exactly as they were; the text around them changes.
        CaseCase{"ab\xe9" "cd E\xff", "ab\xe9" "cd e\xff", "AB\xe9" "CD E\xff", "Ab\xe9" "cd E\xff",
                 "Ab\xe9" "cd e\xff"},
        CaseCase{"\xe9" "ab", "\xe9" "ab", "\xe9" "AB", "\xe9" "ab", "\xe9" "Ab"}));

TEST(ChangeCase, KeepsTheBytesOfANameThatIsNotUtf8)
{
    const QByteArray bytes("IMG_\xff\xfe\x80.JPG");
    const QString lowered = changeCase(decodeFileName(bytes), CaseRule::Lower);
    EXPECT_EQ(encodeFileName(lowered), QByteArray("img_\xff\xfe\x80.jpg"));
}

// --- Replace by pattern -------------------------------------------------------------------

struct PatternCase {
    const char *pattern, *replacement;
    bool ignoreCase;
    const char *before, *after;
};

class ReplaceByPattern : public testing::TestWithParam<PatternCase>
{
};

TEST_P(ReplaceByPattern, ReplacesEveryMatchOnceFromLeftToRight)
{
    const PatternCase &c = GetParam();
    const PatternReplace replace(name(c.pattern), name(c.replacement), c.ignoreCase);
    ASSERT_TRUE(replace.isValid()) << replace.error().toStdString();
    QString row = name(c.before);
    const auto outcome = replace.apply(row);
    EXPECT_EQ(row, name(c.after));
    EXPECT_EQ(outcome, row == name(c.before) ? PatternReplace::Outcome::Unchanged : PatternReplace::Outcome::Changed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceByPattern,
    testing::Values(
        // The camera job: groups put back in another order.
        PatternCase{"^IMG_(\\d{4})(\\d\\d)(\\d\\d)_(\\d\\d)(\\d\\d)(\\d\\d)", "\\1-\\2-\\3 \\4.\\5.\\6", false,
                    "IMG_20260412_101500.jpg", "2026-04-12 10.15.00.jpg"},
        PatternCase{"(\\w+) - (\\w+)", "\\2 - \\1", false, "artist - title.mp3", "title - artist.mp3"},
        // Every match once; the result is not searched again.
        PatternCase{"a", "aa", false, "banana", "baanaanaa"},
        PatternCase{"o+", "0", false, "foo boo", "f0 b0"},
        // Anchors and empty matches.
        PatternCase{"^", "x-", false, "name", "x-name"},
        PatternCase{"$", ".bak", false, "name", "name.bak"},
        PatternCase{"x*", "-", false, "abc", "-a-b-c-"},
        PatternCase{"x*", "-", false, "axc", "-a--c-"},
        PatternCase{"\\b", "|", false, "ab cd", "|ab| |cd|"},
        PatternCase{"", "-", false, "ab", "-a-b-"},
        // The replacement: \\ a backslash, \1 a group, anything else as it is.
        PatternCase{"(b)", "\\\\\\1\\n\\0", false, "abc", "a\\b\\n\\0c"},
        PatternCase{"(x)?b", "[\\1]", false, "ab", "a[]"},
        PatternCase{"b", "\\", false, "abc", "a\\c"},
        // Ignore case.
        PatternCase{"\\.jpe?g$", ".jpg", true, "A.JPEG", "A.jpg"},
        PatternCase{"\\.jpe?g$", ".jpg", false, "A.JPEG", "A.JPEG"},
        PatternCase{"\xc3\xa9", "e", true, "\xc3\x89t\xc3\xa9", "ete"},
        // Letters past ASCII are word letters; one outside the BMP is one character.
        PatternCase{"\\w+", "W", false, "caf\xc3\xa9 bar", "W W"},
        PatternCase{"^.", "", false, "\xf0\x90\x90\x80x", "x"},
        PatternCase{"", "-", false, "\xf0\x90\x90\x80", "-\xf0\x90\x90\x80-"},
        // A byte that is not UTF-8 matches nothing and is kept, and the text around it is searched.
        PatternCase{"b", "B", false, "ab\xe9" "b\xff", "aB\xe9" "B\xff"},
        PatternCase{"a.c", "X", false, "a\xe9" "c abc", "a\xe9" "c X"},
        PatternCase{"nothing", "x", false, "name", "name"}));

struct BadPatternCase {
    const char *pattern, *replacement;
    bool inReplacement;
    qsizetype position;
    const char *fault; // a part of the message
};

class BadPattern : public testing::TestWithParam<BadPatternCase>
{
};

TEST_P(BadPattern, SaysWhatIsWrongAndWhere)
{
    const BadPatternCase &c = GetParam();
    const PatternReplace replace(name(c.pattern), name(c.replacement), false);
    ASSERT_FALSE(replace.isValid());
    EXPECT_EQ(replace.errorInReplacement(), c.inReplacement);
    EXPECT_EQ(replace.errorPosition(), c.position);
    EXPECT_TRUE(replace.error().contains(QLatin1String(c.fault))) << replace.error().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadPattern,
    testing::Values(BadPatternCase{"(ab", "", false, 4, "missing closing parenthesis"},
                    BadPatternCase{"a)", "", false, 2, "unmatched closing parenthesis"},
                    BadPatternCase{"[a", "", false, 3, "missing terminating ]"},
                    BadPatternCase{"*a", "", false, 1, "quantifier does not follow"},
                    BadPatternCase{"(a)", "x\\2", true, 2, "no group \\2"},
                    BadPatternCase{"a", "\\1", true, 1, "no groups"}));

TEST(ReplaceByPattern, ABacktrackingRunawayGivesUpOnTheNameAndLeavesItAsItWas)
{
    const PatternReplace replace(QStringLiteral("(a+)+$"), QStringLiteral("x"), false);
    ASSERT_TRUE(replace.isValid());
    std::vector<QString> rows{QString(200, u'a') + u'b', QStringLiteral("aaa"), QString(200, u'a') + u'c',
                              QString(200, u'a') + u'b'};
    const std::vector<QString> before = rows;
    const PatternRowsReport report = replacePatternInRows(rows, 3, replace);
    EXPECT_EQ(report.limitRows, (std::vector<int>{0, 2}));
    EXPECT_EQ(rows[0], before[0]);
    EXPECT_EQ(rows[1], QStringLiteral("x"));
    EXPECT_EQ(rows[2], before[2]);
    EXPECT_EQ(rows[3], before[3]) << "a row past the count changed";

    // The engine gives up after a first match was replaced: the name still keeps all of it.
    const PatternReplace either(QStringLiteral("x|(a+)+$"), QStringLiteral("y"), false);
    ASSERT_TRUE(either.isValid());
    QString row = u'x' + QString(200, u'a') + u'b';
    const QString was = row;
    EXPECT_EQ(either.apply(row), PatternReplace::Outcome::LimitReached);
    EXPECT_EQ(row, was);
}

TEST(ReplaceByPattern, ThePatternCannotRaiseItsOwnLimit)
{
    const PatternReplace replace(QStringLiteral("(*LIMIT_MATCH=1000000000)(a+)+$"), QStringLiteral("x"), false);
    ASSERT_TRUE(replace.isValid());
    QString row = QString(200, u'a') + u'b';
    EXPECT_EQ(replace.apply(row), PatternReplace::Outcome::LimitReached);
}

} // namespace
