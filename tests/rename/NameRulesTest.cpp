// The name rules of a folder, plain and on a disk with the names of FAT, and the key a disk
// that folds case files names under.
#include "names/NameCodec.h"
#include "rename/NameRules.h"

#include <QList>
#include <QPair>

#include <gtest/gtest.h>

using namespace tolvane;

namespace {

struct RuleCase {
    QByteArray name;
    NameRule plain; // in any folder
    NameRule fat;   // on FAT and exFAT
};

TEST(NameRules, FatNamesRefuseTheirCharactersAndEnds)
{
    const QList<RuleCase> cases{
        {"a.txt", NameRule::Fits, NameRule::Fits},
        {"a:b.txt", NameRule::Fits, NameRule::RefusedCharacter},
        {"b?.txt", NameRule::Fits, NameRule::RefusedCharacter},
        {"f<>.txt", NameRule::Fits, NameRule::RefusedCharacter},
        {"q\"*|\\", NameRule::Fits, NameRule::RefusedCharacter},
        {"tab\there", NameRule::Fits, NameRule::RefusedCharacter},
        {"unit\x1fsep", NameRule::Fits, NameRule::RefusedCharacter},
        {"del\x7f", NameRule::Fits, NameRule::Fits},
        {"c.txt.", NameRule::Fits, NameRule::EndsInDotOrSpace},
        {"d ", NameRule::Fits, NameRule::EndsInDotOrSpace},
        {"d .txt", NameRule::Fits, NameRule::Fits},
        {" lead", NameRule::Fits, NameRule::Fits},
        {".hidden", NameRule::Fits, NameRule::Fits},
        {"ok+,;=[]", NameRule::Fits, NameRule::Fits},
        {"caf\xc3\xa9", NameRule::Fits, NameRule::Fits},
        {"caf\xe9", NameRule::Fits, NameRule::Fits}, // not UTF-8: left to the disk
        // The rules of every folder come first.
        {"..", NameRule::DotName, NameRule::DotName},
        {"a/b:", NameRule::HoldsSlash, NameRule::HoldsSlash},
        {QByteArray(256, 'x'), NameRule::TooLong, NameRule::TooLong},
    };
    const DiskRules fat{false, true};
    for (const RuleCase &c : cases) {
        EXPECT_EQ(checkName(c.name), c.plain) << c.name.toStdString();
        EXPECT_EQ(checkName(c.name, fat), c.fat) << c.name.toStdString();
    }
}

TEST(NameRules, FoldedNamesMeetInEveryCase)
{
    const QList<QPair<QByteArray, QByteArray>> same{
        {"IMG_0001.JPG", "img_0001.jpg"}, {"MiXeD", "mIxEd"}, {"\xc3\x89t\xc3\xa9", "\xc3\xa9T\xc3\x89"}, // Été
        {"caf\xe9.TXT", "caf\xe9.txt"}, // a byte that is not UTF-8 stays as it is
    };
    for (const auto &[a, b] : same)
        EXPECT_EQ(foldedName(a), foldedName(b)) << a.toStdString();
    const QList<QPair<QByteArray, QByteArray>> apart{
        {"a.txt", "b.txt"}, {"caf\xe9", "caf\xc9"}, {"a_b", "a-b"}, {"1", "1 "},
    };
    for (const auto &[a, b] : apart)
        EXPECT_NE(foldedName(a), foldedName(b)) << a.toStdString();
    EXPECT_EQ(foldedName("ABC-1.Txt"), QByteArray("abc-1.txt"));
}

} // namespace
