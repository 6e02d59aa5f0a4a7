/*
 * Checks foldCase against hand-picked cases and then against Qt's own toCaseFolded over every code
 * point. For each case, foldedUnitAt must give at each index the same unit the folded string holds
 * there, so a single unit can be folded without folding the whole name.
 */
#include "names/CaseFold.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace tolvane;

namespace {

TEST(FoldCase, FoldsCodePointsAndKeepsLoneSurrogates)
{
    struct Case
    {
        QString text;
        QString folded;
    };
    const Case cases[] = {
        {QStringLiteral("Song.MP3"), QStringLiteral("song.mp3")},
        {QStringLiteral("\u00C9T\u00C9 \u212A \u00DF"), QStringLiteral("\u00E9t\u00E9 k \u00DF")}, // simple folding keeps the length
        {units({0xD801, 0xDC00, u'A'}), units({0xD801, 0xDC28, u'a'})},                     // a letter outside the BMP
        // Qt would turn these lone surrogates, coming after a changed letter, into U+FFFD.
        {units({u'A', 0xDCFF, u'B'}), units({u'a', 0xDCFF, u'b'})},
        {units({u'A', 0xD801, u'B', 0xDC00}), units({u'a', 0xD801, u'b', 0xDC00})},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(foldCase(c.text), c.folded) << testing::PrintToString(c.text);
        // This lines up index i of the text with index i of the folded text, which only works
        // because folding keeps the length. A low half, as at index 1 of the pair case, comes out
        // folded together with the high half before it.
        for (qsizetype i = 0; i < c.text.size(); ++i)
            EXPECT_EQ(foldedUnitAt(c.text, i), c.folded.at(i).unicode()) << testing::PrintToString(c.text) << i;
    }
}

TEST(FoldCase, AgreesWithQtForEveryCodePoint)
{
    QString everything;
    // Surrogate code points are skipped here because lone surrogates are where this folding and
    // Qt's differ, and the cases above cover them.
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (!QChar::isSurrogate(codePoint))
            everything += QString::fromUcs4(&codePoint, 1);
    }
    EXPECT_EQ(foldCase(everything), everything.toCaseFolded());
}

} // namespace
