#include "names/DisplayName.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace tolvane;

namespace {

TEST(DisplayName, DrawsEachHiddenCodeUnitAsOneVisibleOne)
{
    struct Case
    {
        QString name;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("plain name.mp3"), QStringLiteral("plain name.mp3")},
        {units({0x00, 0x0A, 0x0D, 0x09, 0x1B, 0x1F}), units({0x2400, 0x240A, 0x240D, 0x2409, 0x241B, 0x241F})},
        {units({u'a', 0x7F, 0x2028, 0x2029, 0x20, 0x7E}), units({u'a', 0x2421, 0x21B5, 0x00B6, 0x20, 0x7E})},
        // A valid pair stays; lone halves, in any place, become U+FFFD.
        {units({0xD83D, 0xDE00}), units({0xD83D, 0xDE00})},
        {units({0xDCFF, u'x', 0xD83D}), units({0xFFFD, u'x', 0xFFFD})},
        {units({0xDE00, 0xD83D}), units({0xFFFD, 0xFFFD})},
        {units({0xD83D, 0xD83D, 0xDE00}), units({0xFFFD, 0xD83D, 0xDE00})},
        {units({0x2400, 0xFFFD, 0x00B6}), units({0x2400, 0xFFFD, 0x00B6})},
        {units({u'a', 0xFDD0, 0xFDD1, 0xFDD2}), units({u'a', 0xFFFD, 0xFFFD, 0xFDD2})},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(displayName(c.name), c.shown) << testing::PrintToString(c.name);
        EXPECT_EQ(displayName(c.name).size(), c.name.size());
    }
}

TEST(RestoreName, UnchangedLineGivesTheRowBackExactly)
{
    const QString rows[] = {
        QStringLiteral("a\nb\rc\td\x1b" "e.mp3"),
        units({u'n', 0xDCC3, 0xDCA9, u'.', u't', 0x7F}), // bytes that were not UTF-8
        units({0xD800, 0xDC00, 0xDFFF, 0x2028}),
        QStringLiteral("no hidden characters"),
        QString(),
    };
    for (const QString &row : rows)
        EXPECT_EQ(restoreName(displayName(row), row), row) << testing::PrintToString(row);
}

TEST(RestoreName, EditElsewhereKeepsHiddenCharactersOfTheUntouchedParts)
{
    struct Case
    {
        QString row;
        QString line;
        QString restored;
    };
    const Case cases[] = {
        // "a␊b.mp3" with the extension changed.
        {QStringLiteral("a\nb.mp3"), units({u'a', 0x240A, u'b', u'.', u'o', u'g', u'g'}), QStringLiteral("a\nb.ogg")},
        // Hidden characters at both ends, middle replaced.
        {QStringLiteral("\tname\x1b"), units({0x2409, u'N', u'E', u'W', 0x241B}), QStringLiteral("\tNEW\x1b")},
        // Text inserted and text deleted between hidden characters.
        {units({0xDCFF, u'a', 0xDCFE}), units({0xFFFD, u'a', u'b', 0xFFFD}), units({0xDCFF, u'a', u'b', 0xDCFE})},
        {units({0xDCFF, u'a', 0xDCFE}), units({0xFFFD, 0xFFFD}), units({0xDCFF, 0xDCFE})},
        // A wholly new line.
        {QStringLiteral("a\nb"), QStringLiteral("fresh"), QStringLiteral("fresh")},
        {QStringLiteral("a\nb"), QString(), QString()},
        // The user typed a control picture: it stays a picture, not the hidden character.
        {QStringLiteral("ab"), units({u'a', 0x240A, u'b'}), units({u'a', 0x240A, u'b'})},
        // Repeated characters: the head is taken first and the tail never overlaps it, so
        // the added text is exactly what was typed.
        {QStringLiteral("a\na"), units({u'a', 0x240A, u'a', 0x240A, u'a'}), units({u'a', 0x0A, u'a', 0x240A, u'a'})},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(restoreName(c.line, c.row), c.restored)
            << "row " << testing::PrintToString(c.row) << " line " << testing::PrintToString(c.line);
    }
}

TEST(RestoreName, NeverSplitsOrInventsASurrogatePair)
{
    struct Case
    {
        QString row;
        QString line;
        QString restored;
    };
    const Case cases[] = {
        // One emoji changed for another with the same high half.
        {units({u'x', 0xD83D, 0xDE00, u'y'}), units({u'x', 0xD83D, 0xDE01, u'y'}), units({u'x', 0xD83D, 0xDE01, u'y'})},
        // An emoji replaced by text, next to a hidden character that must survive.
        {units({0x09, 0xD83D, 0xDE00, 0x0A}), units({0x2409, u'z', 0x240A}), units({0x09, u'z', 0x0A})},
        // Deleting what stood between a lone high and a lone low half must not pair them.
        {units({0xD800, u'y', 0xDC80}), units({0xFFFD, 0xFFFD}), units({0xFFFD, 0xDC80})},
    };
    for (const Case &c : cases) {
        const QString restored = restoreName(c.line, c.row);
        EXPECT_EQ(restored, c.restored)
            << "row " << testing::PrintToString(c.row) << " line " << testing::PrintToString(c.line);
        EXPECT_EQ(displayName(restored), c.line);
    }
}

} // namespace
