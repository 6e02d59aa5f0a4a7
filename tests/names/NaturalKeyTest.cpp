#include "names/CaseFold.h"
#include "names/NameCodec.h"
#include "names/NaturalOrder.h"

#include "QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

using namespace tolvane;

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

std::string keyOf(const QString &name)
{
    std::string key;
    appendNaturalKey(foldCase(name), &key);
    return key;
}

// Orders two names by their keys, as the file list does: bytewise, the shorter first when
// one begins the other, then by their code units.
int compareNaturalKeys(std::string_view keyA, QStringView a, std::string_view keyB, QStringView b)
{
    const int order = std::memcmp(keyA.data(), keyB.data(), std::min(keyA.size(), keyB.size()));
    if (order != 0)
        return order;
    if (keyA.size() != keyB.size())
        return keyA.size() < keyB.size() ? -1 : 1;
    return compareCodeUnits(a, b);
}

int keyOrder(const QString &a, const QString &b)
{
    return sign(compareNaturalKeys(keyOf(a), a, keyOf(b), b));
}

// Names drawn from a small alphabet that makes ties likely: digits and zeros, letters in both
// cases, characters just around the digits, letters that fold outside ASCII and outside the
// BMP, lone surrogates (bytes that were not UTF-8), and U+0000.
QString randomName(std::mt19937 &random)
{
    static const std::u16string alphabet = u"0001239aAbB_ /:.\u00C9\u00E9\u0130\u017F\u212A\u0000\xDC80\xD800";
    std::uniform_int_distribution<int> length(0, 8);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() + 1);
    QString name;
    for (int i = length(random); i > 0; --i) {
        const size_t at = pick(random);
        if (at < alphabet.size())
            name += QChar(alphabet[at]);
        else if (at == alphabet.size())
            name += QString::fromUtf16(u"\U00010400"); // an upper case Deseret letter
        else
            name += QString::fromUtf16(u"\U00010428"); // its lower case
    }
    return name;
}

TEST(NaturalKey, OrdersRandomNamesAsTheCompareDoes)
{
    std::mt19937 random(20020411);
    for (int round = 0; round < 200000; ++round) {
        const QString a = randomName(random);
        const QString b = round % 4 == 0 ? a.toUpper() : randomName(random);
        ASSERT_EQ(keyOrder(a, b), sign(naturalCompare(a, b)))
            << testing::PrintToString(a) << " " << testing::PrintToString(b);
    }
}

TEST(NaturalKey, OrdersTheHandPickedPairsAsTheCompareDoes)
{
    const QStringList names = {
        QStringLiteral(""),       QStringLiteral("a"),      QStringLiteral("A"),       QStringLiteral("a1"),
        QStringLiteral("a01"),    QStringLiteral("a001"),   QStringLiteral("a1b"),     QStringLiteral("a01B"),
        QStringLiteral("a2"),     QStringLiteral("a10"),    QStringLiteral("a0"),      QStringLiteral("a00"),
        QStringLiteral("a000"),   QStringLiteral("1"),      QStringLiteral("01"),      QStringLiteral("_"),
        QStringLiteral("9z"),     QStringLiteral("z9"),     QStringLiteral("a/"),      QStringLiteral("a:"),
        QStringLiteral("track 2"), QStringLiteral("Track 10"),
        QStringLiteral("a99999999999999999999999"), QStringLiteral("a100000000000000000000000"),
        QString::fromUtf16(u"A\xDCFF" "b"), QString::fromUtf16(u"a\xDCFE" "c"),
        QString::fromUtf16(u"\U00010400b"), QString::fromUtf16(u"\U00010428a"),
        QString(QChar(u'\0')),    QString::fromUtf16(u"\u0001"),
    };
    for (const QString &a : names) {
        for (const QString &b : names)
            EXPECT_EQ(keyOrder(a, b), sign(naturalCompare(a, b)))
                << testing::PrintToString(a) << " " << testing::PrintToString(b);
    }
}

TEST(NaturalKey, KeepsLongRunsOfDigitsApartByLength)
{
    // A run longer than 65,535 digits still compares by its length first.
    const QString longer = QStringLiteral("a") + QString(70000, QLatin1Char('1'));
    const QString shorter = QStringLiteral("a") + QString(69999, QLatin1Char('9'));
    EXPECT_EQ(keyOrder(longer, shorter), 1);
    EXPECT_EQ(sign(naturalCompare(longer, shorter)), 1);
}

// A file name in ASCII gets its key straight from its bytes: the same key, byte for byte, as
// its decoded and folded text gets; any other byte leaves the key to the text.
TEST(NaturalKey, AsciiBytesGiveTheKeyOfTheirFoldedText)
{
    std::mt19937 random(19660418);
    std::string alphabet = "0001239aAzZ@[`{_ /.\x7f\x01";
    alphabet += '\0';
    // Mostly letters and marks, with a digit now and then: long stretches without digits.
    const std::string wordy = "abyzABYZ@[`{_ /.-()\x7f\x01" "aeiouAEIOU5";
    // Mostly digits: runs of every length, with zeros in front, at the end of a name or not.
    const std::string digity = "000123456789a.";
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<size_t> pickWordy(0, wordy.size() - 1);
    std::uniform_int_distribution<size_t> pickDigity(0, digity.size() - 1);
    std::uniform_int_distribution<int> length(0, 300); // past the 256 units kept on the stack
    for (int round = 0; round < 20000; ++round) {
        QByteArray name;
        const bool words = round % 3 == 1;
        const bool digits = round % 3 == 2;
        for (int i = length(random) % (round % 10 == 0 ? 301 : words || digits ? 40 : 12); i > 0; --i)
            name += words ? wordy[pickWordy(random)] : digits ? digity[pickDigity(random)] : alphabet[pick(random)];
        std::string fromBytes = "before";
        ASSERT_TRUE(appendNaturalKeyOfAscii(name, &fromBytes)) << name.toStdString();
        std::string fromText = "before";
        appendNaturalKey(foldCase(decodeFileName(name)), &fromText);
        ASSERT_EQ(fromBytes, fromText) << name.toStdString();
    }
    for (const QByteArray &name : {QByteArray("caf\xc3\xa9"), QByteArray("\x80"), QByteArray("abc\xff"),
                                   QByteArray("track 0012\xc3\xa9 - artist"), QByteArray("a long name 123456\xff"),
                                   QByteArray("a rather long name, then caf\xc3\xa9"),
                                   QByteArray("a long name with caf\xc3\xa9 well inside it")}) {
        std::string key = "before";
        EXPECT_FALSE(appendNaturalKeyOfAscii(name, &key));
        EXPECT_EQ(key, "before");
    }
}

} // namespace
