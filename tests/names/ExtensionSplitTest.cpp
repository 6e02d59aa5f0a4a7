/*
 * Tests splitting a name into base and extension, joining them back, and the WholeNamesForPass
 * guard. Each split case must also rejoin to exactly the name it came from. The guard works by
 * scope: building it joins hidden extensions onto the first given number of names, and destroying
 * it splits those names again, so base and extension both take up whatever the pass wrote.
 */
#include "names/ExtensionSplit.h"
#include "names/NameTable.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace tolvane;

namespace {

struct SplitCase
{
    const char16_t *name;
    const char16_t *base;
    const char16_t *extension;
};

class SplitExtension : public testing::TestWithParam<SplitCase>
{
};

// The rejoin check holds even where base or extension keeps a dot. For "..", the dot in last place
// is passed over and the one at index 0 splits, giving base "" and extension ".".
TEST_P(SplitExtension, SplitsAtNearestDotWithinFourCharactersAndJoinsBack)
{
    const QString name = QString::fromUtf16(GetParam().name);
    const SplitName split = splitExtension(name);
    EXPECT_EQ(split.base, QString::fromUtf16(GetParam().base));
    EXPECT_EQ(split.extension, QString::fromUtf16(GetParam().extension));
    EXPECT_EQ(joinExtension(split.base, split.extension), name);
}

// Spaces count as extension characters: "Act 2. Go" splits at its dot because " Go" is three
// characters long.
INSTANTIATE_TEST_SUITE_P(
    Names, SplitExtension,
    testing::Values(SplitCase{u"song.mp3", u"song", u"mp3"},
                    SplitCase{u"archive.tar.gz", u"archive.tar", u"gz"},
                    SplitCase{u"photo.jpeg", u"photo", u"jpeg"},
                    SplitCase{u"notes.backup", u"notes.backup", u""}, // five characters: no extension
                    SplitCase{u"README", u"README", u""},
                    SplitCase{u"ab", u"ab", u""},
                    SplitCase{u"a.b", u"a", u"b"},
                    SplitCase{u".mp3", u"", u"mp3"},
                    SplitCase{u"release.1.2", u"release.1", u"2"},
                    SplitCase{u"Act 2. Go", u"Act 2", u" Go"},
                    SplitCase{u"ab.c.", u"ab", u"c."}, // a dot in last place is never the one
                    SplitCase{u"name.", u"name.", u""},
                    SplitCase{u"..", u"", u"."},
                    SplitCase{u"", u"", u""}));

struct JoinCase
{
    const char16_t *base;
    const char16_t *extension;
    const char16_t *joined;
};

// An empty base with "mp3" gives ".mp3", the same name splitExtension takes apart into "" and
// "mp3".
TEST(JoinExtension, AddsTheDotOnlyWhenThereIsAnExtension)
{
    const JoinCase cases[] = {
        {u"song", u"mp3", u"song.mp3"},       {u"track 01", u"mp3", u"track 01.mp3"},
        {u"README", u"", u"README"},          {u"", u"mp3", u".mp3"},
        {u"song.ogg", u"mp3", u"song.ogg.mp3"},
    };
    for (const JoinCase &c : cases) {
        EXPECT_EQ(joinExtension(QString::fromUtf16(c.base), QString::fromUtf16(c.extension)),
                  QString::fromUtf16(c.joined))
            << "base " << testing::PrintToString(QString::fromUtf16(c.base));
    }
}

} // namespace

// A rename pass sees whole names while its extensions are hidden, and the table holds bare
// names again afterwards, whatever the pass did to the rows it was given; shown extensions
// are left alone.
TEST(WholeNamesForPass, PutsHiddenExtensionsBackForThePassAndTakesThemOffAfter)
{
    std::vector<QString> names{QStringLiteral("song"), QStringLiteral("notes"), QStringLiteral("README"),
                               QStringLiteral("not in use")};
    std::vector<QString> extensions{QStringLiteral("mp3"), QStringLiteral("txt"), QString(), QStringLiteral("x")};
    {
        // The count of 3 covers only the first three rows, so "not in use" is never joined with
        // its extension "x".
        const WholeNamesForPass whole(names, extensions, 3, true);
        EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("song.mp3"), QStringLiteral("notes.txt"),
                                               QStringLiteral("README"), QStringLiteral("not in use")}));
        // A pass may give a row a wholly new name. When the guard ends, that row's base and
        // extension both change, here to "Notes 2026" and "md".
        names[1] = QStringLiteral("Notes 2026.md");
    }
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("song"), QStringLiteral("Notes 2026"), QStringLiteral("README"),
                                           QStringLiteral("not in use")}));
    EXPECT_EQ(extensions[1], QStringLiteral("md"));

    std::vector<QString> shown{QStringLiteral("song.mp3")};
    std::vector<QString> none{QString()};
    {
        // With the last argument false, extensions are already part of the names, so the guard
        // changes neither the name nor the empty extension.
        const WholeNamesForPass whole(shown, none, 1, false);
        EXPECT_EQ(shown[0], QStringLiteral("song.mp3"));
    }
    EXPECT_EQ(shown[0], QStringLiteral("song.mp3"));
    EXPECT_EQ(none[0], QString());
}

