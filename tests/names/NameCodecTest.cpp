#include "names/NameCodec.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace tolvane;

namespace {

struct CodecCase
{
    QByteArray bytes;
    QString decoded;
};

class NameCodec : public testing::TestWithParam<CodecCase>
{
};

TEST_P(NameCodec, DecodesStrictlyAndEncodesBackByteForByte)
{
    const CodecCase &c = GetParam();
    const QString decoded = decodeFileName(c.bytes);
    EXPECT_EQ(decoded, c.decoded);
    EXPECT_EQ(encodeFileName(decoded), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameCodec,
    testing::Values(
        CodecCase{QByteArray(), QString()},
        CodecCase{QByteArray("plain.txt"), QStringLiteral("plain.txt")},
        CodecCase{QByteArray("a\0b", 3), units({u'a', 0, u'b'})},
        CodecCase{QByteArray("caf\xc3\xa9"), units({u'c', u'a', u'f', 0xE9})},
        CodecCase{QByteArray("\xe2\x82\xac"), units({0x20AC})},
        CodecCase{QByteArray("\xef\xbf\xbf"), units({0xFFFF})},
        CodecCase{QByteArray("\xf0\x9f\x98\x80"), units({0xD83D, 0xDE00})},
        CodecCase{QByteArray("\xf4\x8f\xbf\xbf"), units({0xDBFF, 0xDFFF})}, // U+10FFFF, the last
        // Bytes that are not valid UTF-8 are kept aside one by one.
        CodecCase{QByteArray("\xff"), units({0xDCFF})},
        CodecCase{QByteArray("\x80"), units({0xDC80})},
        CodecCase{QByteArray("caf\xc3"), units({u'c', u'a', u'f', 0xDCC3})},       // cut short
        CodecCase{QByteArray("\xe2\x82" "x"), units({0xDCE2, 0xDC82, u'x'})},       // cut short
        CodecCase{QByteArray("\xc0\xaf"), units({0xDCC0, 0xDCAF})},                 // overlong '/'
        CodecCase{QByteArray("\xe0\x80\xaf"), units({0xDCE0, 0xDC80, 0xDCAF})},     // overlong
        CodecCase{QByteArray("\xf0\x80\x80\xaf"), units({0xDCF0, 0xDC80, 0xDC80, 0xDCAF})},
        CodecCase{QByteArray("\xed\xa0\x80"), units({0xDCED, 0xDCA0, 0xDC80})},     // U+D800
        CodecCase{QByteArray("\xed\xb2\x80"), units({0xDCED, 0xDCB2, 0xDC80})},     // U+DC80 itself
        CodecCase{QByteArray("\xf4\x90\x80\x80"), units({0xDCF4, 0xDC90, 0xDC80, 0xDC80})}, // > U+10FFFF
        CodecCase{QByteArray("\xf5\x80"), units({0xDCF5, 0xDC80})},
        // Longer names, read eight bytes at a time up to their first byte past ASCII.
        CodecCase{QByteArray("a rather long plain name.txt"), QStringLiteral("a rather long plain name.txt")},
        CodecCase{QByteArray("sixteen bytes..\xff"), QStringLiteral("sixteen bytes..") + units({0xDCFF})},
        CodecCase{QByteArray("eight by\xff then more"), QStringLiteral("eight by") + units({0xDCFF}) + QStringLiteral(" then more")},
        CodecCase{QByteArray("seventeen bytes \xc3\xa9 and more"),
                  QStringLiteral("seventeen bytes ") + units({0xE9}) + QStringLiteral(" and more")},
        // A bad byte does not swallow the valid sequence after it.
        CodecCase{QByteArray("\xc3\xc3\xa9"), units({0xDCC3, 0xE9})},
        CodecCase{QByteArray("a\xff\xf0\x9f\x98\x80\xed\x9f\xbf" "b\xc3"),
                  units({u'a', 0xDCFF, 0xD83D, 0xDE00, 0xD7FF, u'b', 0xDCC3})}));

TEST(EncodeFileName, LoneSurrogatesThatNoDecodingGivesBecomeReplacementCharacters)
{
    struct Case
    {
        QString name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {units({0xD83D}), QByteArray("\xef\xbf\xbd")},
        {units({0xDC7F, u'x'}), QByteArray("\xef\xbf\xbdx")},
        {units({0xDE00, 0xD83D}), QByteArray("\xef\xbf\xbd\xef\xbf\xbd")},
        // A high half followed by a kept-aside byte is not a pair.
        {units({0xD83D, 0xDC80}), QByteArray("\xf0\x9f\x92\x80")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(encodeFileName(c.name), c.bytes) << testing::PrintToString(c.name);
}

TEST(NameCodec, EveryShortByteStringSurvivesTheRoundTrip)
{
    // All one- and two-byte strings, and three-byte ones around the lead bytes that need
    // special ranges, cover every way a sequence can start, end or break.
    QByteArray bytes;
    const auto check = [&bytes] {
        ASSERT_EQ(encodeFileName(decodeFileName(bytes)), bytes) << testing::PrintToString(bytes);
    };
    for (int first = 0; first < 256; ++first) {
        bytes = QByteArray(1, static_cast<char>(first));
        check();
        for (int second = 0; second < 256; ++second) {
            bytes = QByteArray(1, static_cast<char>(first)) + static_cast<char>(second);
            check();
            if (first == 0xE0 || first == 0xED || first == 0xF0 || first == 0xF4) {
                for (int third : {0x00, 0x7F, 0x80, 0xBF, 0xC0, 0xFF}) {
                    bytes = QByteArray(1, static_cast<char>(first)) + static_cast<char>(second)
                            + static_cast<char>(third);
                    check();
                }
            }
        }
    }
}

} // namespace
