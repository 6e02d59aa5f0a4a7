/*
 * Checks naturalCompare, the order in which names are listed: runs of digits compare by their
 * value, other text compares ignoring case, and code units break any tie that remains. A
 * parameterized suite takes fixed pairs with the expected sign and checks each pair both ways
 * round. A second test shuffles a known list five times and sorts it back. A third checks over
 * every pair and triple of a small set that the order is antisymmetric, that only identical
 * strings tie, and that it is transitive.
 */
#include "names/NaturalOrder.h"

#include "names/CaseFold.h"

#include "QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace tolvane;

namespace {

// Reduces any comparison result to -1, 0 or 1, because the tests check only the sign of
// naturalCompare and not its size; for example, -7 becomes -1.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

// One row of the pair table. The literals must end in a null, because QString::fromUtf16 is called
// without a length and reads up to it.
struct OrderCase
{
    const char16_t *a;
    const char16_t *b;
    int order; // sign of the comparison of a with b
};

class NaturalOrder : public testing::TestWithParam<OrderCase>
{
};

// Swapping the arguments must negate the sign, so each row is also checked in reverse. A row with
// order 0 therefore checks equality in both directions.
TEST_P(NaturalOrder, ComparesNumbersByValueAndTextIgnoringCase)
{
    const QString a = QString::fromUtf16(GetParam().a);
    const QString b = QString::fromUtf16(GetParam().b);
    EXPECT_EQ(sign(naturalCompare(a, b)), GetParam().order);
    EXPECT_EQ(sign(naturalCompare(b, a)), -GetParam().order);
}

// Worked rows: "track 2" against "track 10" compares 2 with 10 by value and gives -1, where
// comparing code units ('2' after '1') would give 1. "x01" against "x1" ties on value, so the code
// units decide: '0' is below '1'. The 18446744073709551616 row is 2^64, so the value compare must
// not rely on a 64-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Pairs, NaturalOrder,
    testing::Values(OrderCase{u"track 2", u"track 10", -1},
                    OrderCase{u"Track 2", u"track 10", -1},
                    OrderCase{u"track 10", u"track 9", 1},
                    OrderCase{u"a", u"B", -1},
                    OrderCase{u"B", u"b", -1}, // equal ignoring case: code units decide
                    OrderCase{u"file", u"file1", -1},
                    OrderCase{u"file", u"file.txt", -1},
                    OrderCase{u"x01", u"x1", -1}, // equal value: code units decide
                    OrderCase{u"track 02", u"track 2", -1},
                    OrderCase{u"x01b", u"x1a", 1}, // equal value, then the text after decides
                    OrderCase{u"x007", u"x8", -1},
                    OrderCase{u"a99999999999999999999999", u"a1", 1},
                    OrderCase{u"a99999999999999999999999", u"a100000000000000000000000", -1},
                    OrderCase{u"a18446744073709551617", u"a18446744073709551616", 1},
                    OrderCase{u"a000", u"a0", 1},
                    OrderCase{u"1", u"a", -1}, // a digit against a letter compares as a character
                    OrderCase{u"9", u" ", 1},
                    OrderCase{u"_", u"A", -1}, // folded, 'A' is 'a', which comes after '_'
                    OrderCase{u"\u00C9t\u00E9", u"\u00E9t\u00E9", -1},
                    // Letters outside the BMP fold as whole code points: the first letters are
                    // equal ignoring case, so the second ones decide.
                    OrderCase{u"\U00010400b", u"\U00010428a", 1},
                    OrderCase{u"\U00010400", u"\U00010428", -1},
                    // Bytes that were not UTF-8 stay distinct however the letters before them fold.
                    OrderCase{u"A\xDCFF" "b", u"a\xDCFE" "c", 1},
                    OrderCase{u"", u"a", -1},
                    OrderCase{u"same", u"same", 0},
                    OrderCase{u"", u"", 0}));

// The same seeded generator makes the five shuffles repeatable. std::sort needs a strict weak
// order, so the list includes names that differ only in code units: "Track" comes before "track"
// because 'T' (0x54) is below 't' (0x74).
TEST(NaturalOrder, SortsAShuffledListIntoReadingOrder)
{
    const QStringList expected = {
        QStringLiteral(""),         QStringLiteral("1"),        QStringLiteral("01a"),
        QStringLiteral("2"),        QStringLiteral("10"),       QStringLiteral("Disc 1 track 2"),
        QStringLiteral("disc 1 track 10"), QStringLiteral("disc 2 track 1"), QStringLiteral("Track"),
        QStringLiteral("track"),    QStringLiteral("Track 01"), QStringLiteral("track 1"),
        QStringLiteral("track 1b"), QStringLiteral("track 9"),  QStringLiteral("track 010"),
        QStringLiteral("track 10"), QStringLiteral("track 100"), QStringLiteral("track_2"),
    };
    QStringList names = expected;
    std::mt19937 random(20020411);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(names.begin(), names.end(), random);
        std::sort(names.begin(), names.end(),
                  [](const QString &a, const QString &b) { return naturalCompare(a, b) < 0; });
        EXPECT_EQ(names, expected);
    }
}

// With twenty names there are 400 ordered pairs and 8,000 triples, so every ordering that the sort
// test relies on is checked over a set rich in ties.
TEST(NaturalOrder, IsATotalOrderOnEveryPairAndTriple)
{
    const QStringList names = {
        QStringLiteral("a"),    QStringLiteral("A"),    QStringLiteral("a1"),  QStringLiteral("a01"),
        QStringLiteral("a001"), QStringLiteral("A1"),   QStringLiteral("a1b"), QStringLiteral("a01B"),
        QStringLiteral("a2"),   QStringLiteral("a10"),  QStringLiteral("a0"),  QStringLiteral("a00"),
        QStringLiteral("1"),    QStringLiteral("01"),   QStringLiteral("_"),   QStringLiteral("a_"),
        QStringLiteral(""),     QStringLiteral("9z"),   QStringLiteral("z9"),  QStringLiteral("\u00E9"),
    };
    for (const QString &a : names) {
        for (const QString &b : names) {
            const int ab = sign(naturalCompare(a, b));
            EXPECT_EQ(ab, -sign(naturalCompare(b, a))) << testing::PrintToString(a) << testing::PrintToString(b);
            // Distinct strings must never compare equal, so "a" and "A", or "a1" and "a01", must
            // still fall on one side or the other.
            EXPECT_EQ(ab == 0, a == b) << testing::PrintToString(a) << testing::PrintToString(b);
            for (const QString &c : names) {
                // Transitivity is asserted only where a < b and b < c both hold; the other triples
                // test nothing.
                if (ab < 0 && naturalCompare(b, c) < 0) {
                    EXPECT_LT(naturalCompare(a, c), 0) << testing::PrintToString(a) << testing::PrintToString(b)
                                                       << testing::PrintToString(c);
                }
            }
        }
    }
}

} // namespace
