/*
 * Tests the row operations on the names table: repeated replace with its guard, replace ignoring
 * case, adding text or numbers before or after names, setting every name to one text, and the
 * number box's parsing and width rules. Each row operation takes a count and may change only the
 * rows before it. Most tests therefore add a row past the count and check that it stays as it was.
 * The numbering tests feed start and step text through numberRun into numberWidth and
 * addNumbersToRows.
 */
#include "operations/NameOperations.h"

#include "names/NameCodec.h"

#include "QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace tolvane;

namespace {

// One worked example: the find text and replacement, the name before and after, and whether the
// guard should trip.
struct ReplaceCase
{
    QString find;
    QString replacement;
    QString before;
    QString after;
    bool warns;
};

// Found by gtest through argument-dependent lookup, so a failing parameter is named by its find,
// replacement and input rather than dumped as raw bytes.
void PrintTo(const ReplaceCase &c, std::ostream *os)
{
    *os << testing::PrintToString(c.find) << " -> " << testing::PrintToString(c.replacement) << " in "
        << testing::PrintToString(c.before);
}

class ReplaceRepeated : public testing::TestWithParam<ReplaceCase>
{
};

// The table fixes both the result and whether replaceRepeated reports hitting its guard. For
// example, "aaaa" with aa to a goes to "aa", then to "a". "cat" with a to ab grows on every pass,
// so the guard trips and the result is a single replacement, "cabt".
TEST_P(ReplaceRepeated, ReplacesUntilNothingIsLeftOrTheGuardTrips)
{
    const ReplaceCase &c = GetParam();
    bool guardHit = false;
    EXPECT_EQ(replaceRepeated(c.before, c.find, c.replacement, &guardHit), c.after);
    EXPECT_EQ(guardHit, c.warns);

    // The same over a table of rows: one warning for the row, the rows after it untouched.
    // Row 0 gets its own copy of the text, so it may be changed in place where the result of
    // replaceRepeated, sharing its text with c.before, could not.
    std::vector<QString> rows{c.before, QStringLiteral("untouched"), c.before};
    rows[0].detach();
    int warnings = 0;
    // The callback only counts warnings. A count of 1 limits the work to row 0, so row 2, which
    // holds the same text, must stay as it was.
    replaceInRows(rows, 1, c.find, c.replacement, [&warnings] { ++warnings; });
    EXPECT_EQ(rows[0], c.after);
    EXPECT_EQ(rows[2], c.before);
    EXPECT_EQ(warnings, c.warns ? 1 : 0);
}

// Worked traces: "aaab" with ab to b goes to "aab", then "ab", then "b", because each replacement
// forms a new match with the text before it. 100 o's need 100 replacements and pass, but 101 o's
// trip the guard, and only the first o ends up replaced. Replacing abc with abc must not trip the
// guard.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ReplaceRepeated,
    testing::Values(
        ReplaceCase{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("axbxcx"), QStringLiteral("aybycy"), false},
        ReplaceCase{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("banana"), QStringLiteral("bAnAnA"), false},
        ReplaceCase{QStringLiteral("-"), QString(), QStringLiteral("track-01-live"), QStringLiteral("track01live"), false},
        ReplaceCase{QStringLiteral("aa"), QStringLiteral("a"), QStringLiteral("aaaa"), QStringLiteral("a"), false},
        ReplaceCase{QStringLiteral("ab"), QString(), QStringLiteral("aabb"), QString(), false},
        ReplaceCase{QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("cat"), QStringLiteral("cabt"), true},
        ReplaceCase{QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("dog"), QStringLiteral("dog"), false},
        ReplaceCase{QStringLiteral("o"), QStringLiteral("0"), QString(100, u'o'), QString(100, u'0'), false},
        ReplaceCase{QStringLiteral("o"), QStringLiteral("0"), QString(101, u'o'),
                    QLatin1Char('0') + QString(100, u'o'), true},
        ReplaceCase{QStringLiteral("song"), QStringLiteral("tune"), QStringLiteral("Song"), QStringLiteral("Song"), false},
        ReplaceCase{QString(), QStringLiteral("x"), QStringLiteral("anything"), QStringLiteral("anything"), false},
        ReplaceCase{QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("abc"), false},
        // A match made across the join of the replacement and the text before it.
        ReplaceCase{QStringLiteral("ab"), QStringLiteral("b"), QStringLiteral("aaab"), QStringLiteral("b"), false},
        ReplaceCase{QStringLiteral("ba"), QStringLiteral("ab"), QStringLiteral("bbba"), QStringLiteral("abbb"), false},
        // Growing by one each time from an empty result: the guard sets back and replaces once.
        ReplaceCase{QStringLiteral("x"), QStringLiteral("xx"), QStringLiteral("-x-x"), QStringLiteral("-xx-x"), true},
        ReplaceCase{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("AbA"), QStringLiteral("aba"), false},
        // Every code unit is kept as it is, a leading byte order mark included.
        ReplaceCase{QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("\uFEFF-") + QChar(0xDC80),
                    QStringLiteral("\uFEFF+") + QChar(0xDC80), false},
        ReplaceCase{QStringLiteral("-"), QString(), QStringLiteral("\uFEFF-"), QStringLiteral("\uFEFF"), false}));

// "cat" and "car" both grow forever, so there must be two warnings. "dog" has no a, and the fourth
// row is past the count.
TEST(ReplaceInRows, WarnsOnceForEachRowThatTripsTheGuardInRowOrder)
{
    std::vector<QString> rows{QStringLiteral("cat"), QStringLiteral("car"), QStringLiteral("dog"),
                              QStringLiteral("a past the count")};
    // What each warning sees: the rows that come later are not yet changed.
    std::vector<QString> secondRowAtWarning;
    std::vector<QString> firstRowAtWarning;
    // Snapshots of rows 0 and 1 at each warning show that row 0 warns first. They also show that
    // row 0 already holds its single-replacement result before row 1 is worked on.
    replaceInRows(rows, 3, QStringLiteral("a"), QStringLiteral("ab"), [&] {
        firstRowAtWarning.push_back(rows[0]);
        secondRowAtWarning.push_back(rows[1]);
    });
    ASSERT_EQ(secondRowAtWarning.size(), 2u);
    EXPECT_EQ(secondRowAtWarning[0], QStringLiteral("car")); // warned for row 0 first
    EXPECT_EQ(firstRowAtWarning[1], QStringLiteral("cabt")); // row 0 was set back before row 1
    EXPECT_EQ(rows, (std::vector<QString>{QStringLiteral("cabt"), QStringLiteral("cabr"), QStringLiteral("dog"),
                                          QStringLiteral("a past the count")}));
}

// A count of 10 over two rows must stop at the end of the table. The default-constructed callback
// is never needed here, because replacing '-' with '_' cannot make a new match.
TEST(ReplaceInRows, CountPastTheTableStopsAtItsEnd)
{
    std::vector<QString> rows{QStringLiteral("a-b"), QStringLiteral("c-d")};
    replaceInRows(rows, 10, QStringLiteral("-"), QStringLiteral("_"), {});
    EXPECT_EQ(rows, (std::vector<QString>{QStringLiteral("a_b"), QStringLiteral("c_d")}));
}

// Builds rows from UTF-8 literals, so the expected tables can be written inline.
std::vector<QString> rowsOf(std::initializer_list<const char *> names)
{
    std::vector<QString> rows;
    for (const char *name : names)
        rows.push_back(QString::fromUtf8(name));
    return rows;
}

// true puts the text before each name and false after it. An empty text leaves every row
// unchanged, empty rows included.
TEST(AddTextToRows, PutsTextBeforeOrAfterRowsUpToTheCount)
{
    std::vector<QString> rows = rowsOf({"song.mp3", "tune.mp3", "past"});
    addTextToRows(rows, 2, QStringLiteral("new"), true);
    EXPECT_EQ(rows, rowsOf({"newsong.mp3", "newtune.mp3", "past"}));

    rows = rowsOf({"song.mp3", "tune.mp3", "past"});
    addTextToRows(rows, 2, QStringLiteral("new"), false);
    EXPECT_EQ(rows, rowsOf({"song.mp3new", "tune.mp3new", "past"}));

    rows = rowsOf({"song.mp3", ""});
    addTextToRows(rows, 2, QString(), true);
    EXPECT_EQ(rows, rowsOf({"song.mp3", ""}));
}

// The width is the digit count of count + 1. For 8 that is 9, one digit; for 9 it is 10, two
// digits; for 99 it is 100, three digits; for 0 it is 1.
TEST(NumberWidth, IsTheDigitsOfOneMoreThanTheCount)
{
    const std::pair<int, int> cases[] = {{0, 1},    {8, 1},    {9, 2},     {98, 2},    {99, 3},
                                         {998, 3},  {999, 4},  {9998, 4},  {9999, 5},  {10000, 5}};
    for (const auto &[count, width] : cases)
        EXPECT_EQ(numberWidth(count), width) << count;
}

// Rows named a, b, c ... with suffix appended to each, and an extra row past the count.
std::vector<QString> lettered(int count, const QString &suffix)
{
    std::vector<QString> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(QChar(u'a' + i) + suffix);
    rows.push_back(QStringLiteral("past"));
    return rows;
}

// For 12 rows the width is that of 13, two digits, so leading zeros give 01 to 12. For 9 rows it
// is that of 10, so the numbers are 01 to 09 even though 9 itself has one digit.
TEST(AddNumbersToRows, NumbersRowsFromOneFilledToTheWidthOfTheList)
{
    struct Case
    {
        int count;
        bool leadingZeros;
        bool before;
        QString suffix;
        QStringList numbers; // first and last number expected
    };
    const Case cases[] = {
        {12, true, true, QStringLiteral(".txt"), {QStringLiteral("01"), QStringLiteral("12")}},
        {12, true, false, QString(), {QStringLiteral("01"), QStringLiteral("12")}},
        {9, true, false, QString(), {QStringLiteral("01"), QStringLiteral("09")}},
        {9, false, false, QString(), {QStringLiteral("1"), QStringLiteral("9")}},
        {26, false, true, QString(), {QStringLiteral("1"), QStringLiteral("26")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.leadingZeros ? " zeros" : "") << (c.before ? " before" : ""));
        std::vector<QString> rows = lettered(c.count, c.suffix);
        addNumbersToRows(rows, c.count, c.count, c.leadingZeros, c.before);
        const QString first = QStringLiteral("a") + c.suffix;
        const QString last = QChar(u'a' + c.count - 1) + c.suffix;
        EXPECT_EQ(rows.front(), c.before ? c.numbers.first() + first : first + c.numbers.first());
        EXPECT_EQ(rows[c.count - 1], c.before ? c.numbers.last() + last : last + c.numbers.last());
        EXPECT_EQ(rows.back(), QStringLiteral("past"));
    }
}

// The width for 100 rows is that of 101, three digits, so row 0 gets 001 and row 99 gets 100. An
// empty row becomes just its number, and row 100, past the count, stays empty.
TEST(AddNumbersToRows, HundredRowsGetThreeDigitsAndEmptyRowsJustTheNumber)
{
    std::vector<QString> rows(101);
    addNumbersToRows(rows, 100, 100, true, false);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(rows[i], QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(rows[100], QString());
}

// Numbers are added to the current names and not detected, so a second pass puts another 01 in
// front of "01a.txt".
TEST(AddNumbersToRows, NumberingTwiceAddsTwice)
{
    std::vector<QString> rows = lettered(12, QStringLiteral(".txt"));
    addNumbersToRows(rows, 12, 12, true, true);
    addNumbersToRows(rows, 12, 12, true, true);
    EXPECT_EQ(rows[0], QStringLiteral("0101a.txt"));
    EXPECT_EQ(rows[11], QStringLiteral("1212l.txt"));
}

// --- Replace ignoring case -----------------------------------------------------------

struct IgnoreCaseCase
{
    const char *find;
    const char *replacement;
    const char *before;
    const char *after;
};

class ReplaceIgnoringCase : public testing::TestWithParam<IgnoreCaseCase>
{
};

// Each match is replaced once, left to right, and inserted text is never searched again. For
// example, "AAAA" with aa to a gives "aa", and "aAbB" with ab removed gives "aB".
TEST_P(ReplaceIgnoringCase, ReplacesEveryOccurrenceOnceFromLeftToRight)
{
    const IgnoreCaseCase &c = GetParam();
    // Decoded as names are, so that bytes that are not UTF-8 come through as the window has them.
    const QString before = decodeFileName(c.before), find = decodeFileName(c.find),
                  replacement = decodeFileName(c.replacement), after = decodeFileName(c.after);
    EXPECT_EQ(replaceAllIgnoringCase(before, find, replacement), after);

    std::vector<QString> rows{before, before};
    // Count 1 limits the change to row 0.
    replaceAllIgnoringCaseInRows(rows, 1, find, replacement);
    EXPECT_EQ(rows[0], after);
    EXPECT_EQ(rows[1], before) << "a row past the count changed";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceIgnoringCase,
    testing::Values(
        // The three spellings of a camera's extension, and the same text lowering its own case.
        IgnoreCaseCase{".jpg", ".jpg", "IMG_2041.JPG", "IMG_2041.jpg"},
        IgnoreCaseCase{".JPG", ".jpg", "a.Jpg", "a.jpg"},
        IgnoreCaseCase{".jpg", ".jpg", "a.jpg", "a.jpg"},
        IgnoreCaseCase{"song", "tune", "Song SONG song", "tune tune tune"},
        // Replaced once: the replacement is not searched again, so no guard is needed.
        IgnoreCaseCase{"a", "ab", "cAt", "cabt"},
        IgnoreCaseCase{"aa", "a", "AAAA", "aa"},
        IgnoreCaseCase{"ab", "", "aAbB", "aB"},
        IgnoreCaseCase{"x", "", "XxX", ""},
        IgnoreCaseCase{"", "x", "anything", "anything"},
        IgnoreCaseCase{"dog", "cat", "hound", "hound"},
        // Letters past ASCII fold as the file type patterns fold them.
        IgnoreCaseCase{"é", "e", "CAFÉ café", "CAFe cafe"},
        IgnoreCaseCase{"straße", "street", "STRAßE", "street"},
        // A byte that is not UTF-8 is kept exactly, and matches only itself.
        IgnoreCaseCase{"-", "+", "a-\xc9-B\xe9", "a+\xc9+B\xe9"},
        IgnoreCaseCase{"\xc9", "E", "\xe9\xc9", "\xe9" "E"}));

// --- Add Text "Instead" ------------------------------------------------------------------

TEST(SetTextOfRows, GivesEveryRowUpToTheCountTheTextAndAnEmptyTextChangesNothing)
{
    // Every row before the count becomes exactly the text, whether it was empty or not. A null
    // text leaves the rows as they are.
    std::vector<QString> rows = rowsOf({"IMG_2041", "", "past"});
    setTextOfRows(rows, 2, QStringLiteral("Rome 2026 - "));
    EXPECT_EQ(rows, rowsOf({"Rome 2026 - ", "Rome 2026 - ", "past"}));

    rows = rowsOf({"IMG_2041", "b"});
    setTextOfRows(rows, 2, QString());
    EXPECT_EQ(rows, rowsOf({"IMG_2041", "b"}));
}

// --- Numbers from any start, by any step -------------------------------------------------

TEST(NumberBoxValue, TakesWholeNumbersFromZeroToAMillionAndNothingElse)
{
    // Only plain ASCII digits parse, with leading zeros allowed and no sign, space or separator,
    // from 0 up to 1,000,000 inclusive. 1000001 and a 23-digit number are refused, not clamped,
    // and an Arabic-Indic digit is refused too.
    const std::pair<const char *, std::optional<qint64>> cases[] = {
        {"1", 1}, {"0", 0}, {"001", 1}, {"1000000", 1000000}, {"0001000000", 1000000},
        {"1000001", std::nullopt}, {"99999999999999999999999", std::nullopt},
        {"", std::nullopt}, {"a", std::nullopt}, {"1a", std::nullopt}, {"-1", std::nullopt},
        {"+1", std::nullopt}, {"1.5", std::nullopt}, {"1,5", std::nullopt}, {" 1", std::nullopt},
        {"1 ", std::nullopt}, {"\xd9\xa3", std::nullopt} /* an Arabic-Indic three */};
    for (const auto &[text, value] : cases)
        EXPECT_EQ(numberBoxValue(QString::fromUtf8(text)), value) << text;
}

// The width is the digit count of the number after the last one. Start 1, step 1 over 9 rows ends
// at 9, so the next is 10, two digits. Start 10, step 10 over 9 rows ends at 90, so the next is
// 100, three digits. Typed zeros set a floor, so 001 over 5 rows gives 3. Start 1, step 1,000,000
// over 10,000 rows gives 10,000,000,001 next, eleven digits.
TEST(NumberWidth, WithStartAndStepIsTheDigitsOfTheNumberAfterTheLast)
{
    struct Case
    {
        const char *start, *step;
        int count, width;
    };
    const Case cases[] = {
        {"1", "1", 9, 2},      {"1", "1", 8, 1},        {"1", "1", 99, 3},
        {"0", "1", 9, 1},      {"0", "1", 10, 2},       {"10", "10", 9, 3},
        {"5", "0", 100, 1},    {"001", "1", 5, 3},      {"001", "1", 1000, 4},
        {"1", "1000000", 10000, 11}, {"1000000", "1000000", 10000, 11}};
    for (const Case &c : cases) {
        EXPECT_EQ(numberWidth(numberRun(QString::fromLatin1(c.start), QString::fromLatin1(c.step)), c.count), c.width)
            << c.start << " by " << c.step << " over " << c.count;
    }
    // The defaults are the plain rule.
    for (int count : {0, 8, 9, 98, 99, 999, 9999, 10000})
        EXPECT_EQ(numberWidth(numberRun(QStringLiteral("1"), QStringLiteral("1")), count), numberWidth(count));
}

// Step 0 repeats the start on every row. Start 098 by 1 over 3 rows reaches 100, and the next
// number, 101, has three digits, so the rows read 098, 099, 100. Start 10 by 10 over 9 rows pads
// to three digits because the next number is 100.
TEST(AddNumbersToRows, RunsFromTheStartByTheStep)
{
    struct Case
    {
        const char *start, *step;
        int count;
        bool leadingZeros, before;
        QStringList firstTwoAndLast;
    };
    const Case cases[] = {
        {"1", "1", 3, true, false, {QStringLiteral("a1"), QStringLiteral("b2"), QStringLiteral("c3")}},
        {"0", "1", 3, true, true, {QStringLiteral("0a"), QStringLiteral("1b"), QStringLiteral("2c")}},
        {"10", "10", 9, true, false, {QStringLiteral("a010"), QStringLiteral("b020"), QStringLiteral("i090")}},
        {"10", "10", 9, false, false, {QStringLiteral("a10"), QStringLiteral("b20"), QStringLiteral("i90")}},
        {"7", "0", 3, true, true, {QStringLiteral("7a"), QStringLiteral("7b"), QStringLiteral("7c")}},
        // Leading zeros typed in the start set the least width, with or without Leading Zeros.
        {"001", "1", 3, false, true, {QStringLiteral("001a"), QStringLiteral("002b"), QStringLiteral("003c")}},
        {"001", "1", 3, true, true, {QStringLiteral("001a"), QStringLiteral("002b"), QStringLiteral("003c")}},
        {"098", "1", 3, true, false, {QStringLiteral("a098"), QStringLiteral("b099"), QStringLiteral("c100")}},
        {"0", "500000", 3, false, false, {QStringLiteral("a0"), QStringLiteral("b500000"), QStringLiteral("c1000000")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " by " << c.step << (c.leadingZeros ? " zeros" : ""));
        std::vector<QString> rows = lettered(c.count, QString());
        addNumbersToRows(rows, c.count, c.count, c.leadingZeros, c.before,
                         numberRun(QString::fromLatin1(c.start), QString::fromLatin1(c.step)));
        EXPECT_EQ((QStringList{rows[0], rows[1], rows[size_t(c.count - 1)]}), c.firstTwoAndLast);
        EXPECT_EQ(rows.back(), QStringLiteral("past"));
    }
}

TEST(AddNumbersToRows, NumbersPastTwoToTheThirtyOneAreCountedInSixtyFourBits)
{
    // 10,000 rows by a step of a million run to 9,999,000,001: past 2^31 and 2^32.
    std::vector<QString> rows(10000);
    addNumbersToRows(rows, 10000, 10000, true, false, numberRun(QStringLiteral("1"), QStringLiteral("1000000")));
    EXPECT_EQ(rows[0], QStringLiteral("00000000001"));
    // Row 2148 holds 1 + 2148 × 1,000,000 = 2,148,000,001, just past 2^31 = 2,147,483,648. Row
    // 4295 holds 4,295,000,001, past 2^32 = 4,294,967,296. Every number has eleven digits because
    // the next after the last is 10,000,000,001.
    EXPECT_EQ(rows[2148], QStringLiteral("02148000001"));
    EXPECT_EQ(rows[4295], QStringLiteral("04295000001"));
    EXPECT_EQ(rows[9999], QStringLiteral("09999000001"));
}

} // namespace
