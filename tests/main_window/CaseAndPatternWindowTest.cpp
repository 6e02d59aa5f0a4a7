// The Case panel and Replace by regular expression, used through the window on real folders.
#include "FolderTree.h"
#include "PageLines.h"
#include "PanelWindowFixture.h"

#include "names/DisplayName.h"
#include "names/NameCodec.h"

#include <QCheckBox>
#include <QFile>
#include <QRadioButton>

#include <unistd.h>

using namespace tolvane;

using CaseAndPattern = PanelWindowFixture;

namespace {

// Reads the first `count` entries of NewNames, the window's new name for each row, whether or not
// those rows are on the page.
QStringList rowsOf(const tolvane::frmMain &w, int count)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows.append(w.NewNames[size_t(i)]);
    return rows;
}

// --- Change case ------------------------------------------------------------------------

struct CaseWindowCase {
    const char *name;
    // The captions tested at the end of this file give the order: 0 lower, 1 upper, 2 title, 3
    // sentence.
    int option; // optCase index
    bool hideExt;
    // Expected rows are in list order, which is not the order the files are created in. For
    // example, the café row comes before the IMG row.
    QStringList after; // rows, extensions shown, in list order
};

class CaseTable : public PanelWindowFixture, public ::testing::WithParamInterface<CaseWindowCase>
{
};

TEST_P(CaseTable, ChangesEveryNameOfTheList)
{
    const CaseWindowCase &c = GetParam();
    a.createFiles({QStringLiteral("01 - the SONG.MP3"), QStringLiteral("IMG_0001.JPG"),
                   QStringLiteral("café au lait.TXT"), QStringLiteral("straße.txt")});
    // The name is written as raw bytes. The expected rows below name it only through rawName().
    a.createRawFile("x\xe9Y.Ab");
    startShown();
    // Four files from createFiles and the raw one.
    ASSERT_EQ(window->NameCount, 5);
    if (c.hideExt)
        click(window->chkHideExt);
    // Panel 4 is the Case panel; panels are numbered from 1, as TheCaseTabAndItsControls shows.
    chooseTab(4);
    click(window->optCase[size_t(c.option)]);
    ASSERT_TRUE(window->optCase[size_t(c.option)]->isChecked());
    // cmdCase applies the chosen case to every row of the list.
    QTest::mouseClick(window->cmdCase, Qt::LeftButton);
    if (c.hideExt)
        click(window->chkHideExt);
    EXPECT_EQ(rowsOf(*window, 5), c.after);
    QStringList shown;
    // displayName gives each row as the page shows it, so the raw-byte name is compared in its
    // shown form.
    for (const QString &row : c.after)
        shown.append(displayName(row));
    EXPECT_EQ(newLines().mid(0, 5), shown);
    // Changing case must not show any message.
    EXPECT_TRUE(messages().isEmpty());
}

// Decodes the bytes as a file name is decoded, so an expected row can name a raw-byte file without
// spelling out its decoded form.
QString rawName(const char *bytes)
{
    // Goes through the same decoding the program uses for file names.
    return decodeFileName(bytes);
}

// Upper case maps ß to SS, so "straße.txt" grows by one character. Title case capitalises "The"
// and "Song" but leaves "mg" in "Img_0001" lower. Sentence case capitalises only the first letter,
// even after "01 - ". With extensions hidden, the extension keeps its case.
INSTANTIATE_TEST_SUITE_P(
    Table, CaseTable,
    ::testing::Values(
        CaseWindowCase{"Lower", 0, false,
                       {QStringLiteral("01 - the song.mp3"), QStringLiteral("café au lait.txt"),
                        QStringLiteral("img_0001.jpg"), QStringLiteral("straße.txt"), rawName("x\xe9y.ab")}},
        CaseWindowCase{"Upper", 1, false,
                       {QStringLiteral("01 - THE SONG.MP3"), QStringLiteral("CAFÉ AU LAIT.TXT"),
                        QStringLiteral("IMG_0001.JPG"), QStringLiteral("STRASSE.TXT"), rawName("X\xe9Y.AB")}},
        CaseWindowCase{"Title", 2, false,
                       {QStringLiteral("01 - The Song.mp3"), QStringLiteral("Café Au Lait.txt"),
                        QStringLiteral("Img_0001.jpg"), QStringLiteral("Straße.txt"), rawName("X\xe9y.ab")}},
        CaseWindowCase{"Sentence", 3, false,
                       {QStringLiteral("01 - The song.mp3"), QStringLiteral("Café au lait.txt"),
                        QStringLiteral("Img_0001.jpg"), QStringLiteral("Straße.txt"), rawName("X\xe9y.ab")}},
        // With extensions hidden the extension keeps its case.
        CaseWindowCase{"LowerHidden", 0, true,
                       {QStringLiteral("01 - the song.MP3"), QStringLiteral("café au lait.TXT"),
                        QStringLiteral("img_0001.JPG"), QStringLiteral("straße.txt"), rawName("x\xe9y.Ab")}},
        CaseWindowCase{"TitleHidden", 2, true,
                       {QStringLiteral("01 - The Song.MP3"), QStringLiteral("Café Au Lait.TXT"),
                        QStringLiteral("Img_0001.JPG"), QStringLiteral("Straße.txt"), rawName("X\xe9y.Ab")}}),
    [](const ::testing::TestParamInfo<CaseWindowCase> &info) { return std::string(info.param.name); });

} // namespace

// 25 camera files and one raw-byte name. Each file's contents are its old name, so a file renamed
// to the wrong name shows up as wrong contents.
TEST_F(CaseAndPattern, ACardLowerCasedOnDiskKeepsItsContentsAndTheBytesThatAreNotText)
{
    for (int i = 1; i <= 25; ++i) {
        const QString name = QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        a.createFile(name, name.toUtf8());
    }
    // The raw name's case is checked later as bytes on disk.
    a.createRawFile("DSC\xff.JPG", "raw");
    startShown();
    chooseTab(4);
    QTest::mouseClick(window->cmdCase, Qt::LeftButton); // lower case is chosen at start
    SeenBox confirm;
    // The handler is set before the click, because the confirm box is modal and the click does not
    // return until the box is answered.
    whenBoxShows(confirm, [](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    // The rename went through the confirm box, not around it.
    ASSERT_TRUE(confirm.shown);
    for (int i = 1; i <= 25; ++i) {
        const QString name = QStringLiteral("img_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        // Each lower-cased file still holds its upper-case old name, so no two files swapped.
        EXPECT_EQ(a.contents(name), QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')).toUtf8()) << name.toStdString();
    }
    const QStringList names = a.names();
    // Checked with access() on raw bytes, because the lowered raw name is known only as bytes.
    // QFile::encodeName gives the folder's bytes, and the file part is appended unchanged.
    const QByteArray lowered = QFile::encodeName(a.path()) + QByteArray("/dsc\xff.jpg");
    EXPECT_EQ(::access(lowered.constData(), F_OK), 0)
        << names.join(QLatin1Char(' ')).toStdString();
}

// --- Replace by regular expression ------------------------------------------------------

namespace {

struct RegexWindowCase {
    const char *name;
    QString find, replacement;
    bool ignoreCase, hideExt;
    // before is created on disk; after is the NewNames rows with extensions shown.
    QStringList before, after; // names in list order, after with extensions shown
};

class RegexTable : public PanelWindowFixture, public ::testing::WithParamInterface<RegexWindowCase>
{
};

TEST_P(RegexTable, ReplacesEveryMatchOnce)
{
    const RegexWindowCase &c = GetParam();
    a.createFiles(c.before);
    startShown();
    if (c.hideExt)
        click(window->chkHideExt);
    // The tick makes Find this a pattern instead of plain text.
    click(window->chkRegex);
    if (c.ignoreCase)
        click(window->chkIgnoreCase);
    typeInto(window->txtFind, c.find);
    typeInto(window->txtReplace, c.replacement);
    QTest::keyClick(window->txtFind, Qt::Key_Return); // Enter runs Replace as the button does
    // Shown again, so the rows below are compared with their extensions.
    if (c.hideExt)
        click(window->chkHideExt);
    EXPECT_EQ(rowsOf(*window, int(c.after.size())), c.after);
    // A valid pattern must not show any message.
    EXPECT_TRUE(messages().isEmpty());
}

// Worked examples. Groups: "01 - intro.mp3" captures 01 and intro, giving "intro (01).mp3".
// EmptyMatches: x* matches empty at each place in "ab" (extension hidden), giving "-a-b-". In
// "cxd" it matches x and then the empty string right after it, giving "-c--d-". BackslashAndGroup:
// the replacement text \\\1 is a literal backslash and then group 1, so "foo" gives "f\o\o".
INSTANTIATE_TEST_SUITE_P(
    Table, RegexTable,
    ::testing::Values(
        RegexWindowCase{"Groups", QStringLiteral("(\\d+) - (.+)\\.mp3"), QStringLiteral("\\2 (\\1).mp3"), false, false,
                        {QStringLiteral("01 - intro.mp3"), QStringLiteral("02 - outro.mp3")},
                        {QStringLiteral("intro (01).mp3"), QStringLiteral("outro (02).mp3")}},
        RegexWindowCase{"Anchor", QStringLiteral("^"), QStringLiteral("new "), false, false,
                        {QStringLiteral("a.txt"), QStringLiteral("b.txt")},
                        {QStringLiteral("new a.txt"), QStringLiteral("new b.txt")}},
        RegexWindowCase{"EmptyMatches", QStringLiteral("x*"), QStringLiteral("-"), false, true,
                        {QStringLiteral("ab.txt"), QStringLiteral("cxd.txt")},
                        {QStringLiteral("-a-b-.txt"), QStringLiteral("-c--d-.txt")}},
        RegexWindowCase{"BackslashAndGroup", QStringLiteral("(o)"), QStringLiteral("\\\\\\1"), false, false,
                        {QStringLiteral("foo")}, {QStringLiteral("f\\o\\o")}},
        RegexWindowCase{"IgnoreCase", QStringLiteral("\\.jpe?g$"), QStringLiteral(".jpg"), true, false,
                        {QStringLiteral("a.JPEG"), QStringLiteral("b.Jpg"), QStringLiteral("c.png")},
                        {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.png")}},
        RegexWindowCase{"CaseCounts", QStringLiteral("\\.jpe?g$"), QStringLiteral(".jpg"), false, false,
                        {QStringLiteral("a.JPEG"), QStringLiteral("b.jpeg")},
                        {QStringLiteral("a.JPEG"), QStringLiteral("b.jpg")}},
        // A pattern equal to its replacement is no reason to stop: every match is replaced once.
        RegexWindowCase{"SameText", QStringLiteral("a"), QStringLiteral("a"), true, false,
                        {QStringLiteral("BANANA")}, {QStringLiteral("BaNaNa")}}),
    [](const ::testing::TestParamInfo<RegexWindowCase> &info) { return std::string(info.param.name); });

} // namespace

// Two bad inputs in turn: first the pattern, then the replacement. Each must be named with its
// place, leave every name alone and put the focus on the box at fault.
TEST_F(CaseAndPattern, AnInvalidPatternIsNamedWithItsPlaceAndNoNameChanges)
{
    a.createFiles({QStringLiteral("a(1).txt"), QStringLiteral("b.txt")});
    startShown();
    // A page typed before the click, to check that a failed Replace keeps it.
    setNewLines(padded({QStringLiteral("typed.txt"), QStringLiteral("b.txt")}));
    click(window->chkRegex);
    typeInto(window->txtFind, QStringLiteral("a(1.txt"));
    typeInto(window->txtReplace, QStringLiteral("x"));
    const SeenBox seen = clickAndAnswer(window->cmdReplace);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, QStringLiteral("Whoops!"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    // "a(1.txt" has 7 characters, so character 8 is the place just past its end, where the closing
    // parenthesis was expected.
    EXPECT_EQ(seen.text, QStringLiteral("The pattern in \"Find this\" is not valid: missing closing parenthesis, "
                                        "at character 8.\r\nNo name was changed."));
    // The NewNames rows still hold the files' own names.
    EXPECT_EQ(rowsOf(*window, 2), (QStringList{QStringLiteral("a(1).txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(newLines().first(), QStringLiteral("typed.txt"));
    // The focus goes to Find this, so the pattern can be mended.
    EXPECT_EQ(window->focusWidget(), window->txtFind);

    // A group the pattern does not have.
    typeInto(window->txtFind, QStringLiteral("(b)"));
    // The replacement text is \1\2. The pattern has one group, and \2 starts at character 3.
    typeInto(window->txtReplace, QStringLiteral("\\1\\2"));
    const SeenBox group = clickAndAnswer(window->cmdReplace);
    ASSERT_TRUE(group.shown);
    EXPECT_EQ(group.text, QStringLiteral("\"Replace with this\" is not valid: there is no group \\2: the pattern "
                                         "has 1, at character 3.\r\nNo name was changed."));
    EXPECT_EQ(window->focusWidget(), window->txtReplace);
    EXPECT_EQ(rowsOf(*window, 2), (QStringList{QStringLiteral("a(1).txt"), QStringLiteral("b.txt")}));
}

// 12 names of 200 to 211 a's and then a b. On these, (a+)+$ fails only after trying a great many
// ways to split the a's, because the b stops $ from matching. "aaa" matches quickly and becomes
// "x".
TEST_F(CaseAndPattern, ARunawayPatternOverARealFolderLeavesThoseNamesAndSaysWhichAndHowMany)
{
    QStringList runaway;
    for (int i = 0; i < 12; ++i) {
        runaway.append(QString(200 + i, u'a') + QStringLiteral("b"));
        a.createFile(runaway.last());
    }
    a.createFile(QStringLiteral("aaa"));
    startShown();
    click(window->chkRegex);
    typeInto(window->txtFind, QStringLiteral("(a+)+$"));
    typeInto(window->txtReplace, QStringLiteral("x"));
    const SeenBox seen = clickAndAnswer(window->cmdReplace);
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("12 names were left as they were: the pattern backtracks too much "
                                                    "to finish on them.\r\n\r\n")))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(runaway.first()));
    // 12 names were left, and the message ends "... and 2 more", so it names 10 of them.
    EXPECT_TRUE(seen.text.endsWith(QStringLiteral("... and 2 more")));
    // The name the pattern matched changed; the others kept their names.
    EXPECT_EQ(window->NewNames[0], QStringLiteral("x"));
    // Row 0 is the "aaa" row. The other 12 rows are sorted, so the check does not depend on the
    // list's order.
    QStringList kept = rowsOf(*window, 13).mid(1);
    kept.sort();
    runaway.sort();
    EXPECT_EQ(kept, runaway);
}

// The pattern splits the 14 digits after IMG_ into six groups, and the replacement rejoins them
// with dashes, a space and dots. notes.txt does not match and keeps its name.
TEST_F(CaseAndPattern, CameraNamesBecomeDatedNamesByOneReplaceOnDisk)
{
    const QStringList camera{QStringLiteral("IMG_20260412_101500.jpg"), QStringLiteral("IMG_20260412_101533.jpg"),
                             QStringLiteral("IMG_20260501_080000.jpg"), QStringLiteral("notes.txt")};
    for (const QString &name : camera)
        a.createFile(name, name.toUtf8());
    startShown();
    click(window->chkRegex);
    typeInto(window->txtFind, QStringLiteral("^IMG_(\\d{4})(\\d\\d)(\\d\\d)_(\\d\\d)(\\d\\d)(\\d\\d)"));
    typeInto(window->txtReplace, QStringLiteral("\\1-\\2-\\3 \\4.\\5.\\6"));
    QTest::mouseClick(window->cmdReplace, Qt::LeftButton);
    SeenBox confirm;
    whenBoxShows(confirm, [](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
    // Rename writes the replaced names to disk once the confirm box is answered.
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    ASSERT_TRUE(confirm.shown);
    EXPECT_EQ(a.names(), (QStringList{QStringLiteral("2026-04-12 10.15.00.jpg"), QStringLiteral("2026-04-12 10.15.33.jpg"),
                                      QStringLiteral("2026-05-01 08.00.00.jpg"), QStringLiteral("notes.txt")}));
    // The contents moved with the name.
    EXPECT_EQ(a.contents(QStringLiteral("2026-05-01 08.00.00.jpg")), camera[2].toUtf8());
}

TEST_F(CaseAndPattern, TheCaseTabAndItsControls)
{
    startShown();
    EXPECT_EQ(window->tabMain->count(), 4);
    // The Case tab is tab 3 counting from 0, while its panel is fraTab[4] and CurrentFrame 4.
    EXPECT_EQ(window->tabMain->tabText(3), QStringLiteral("Case"));
    EXPECT_FALSE(window->chkRegex->isChecked());
    EXPECT_EQ(window->chkRegex->text(), QStringLiteral("&Regular expression"));
    const char *captions[] = {"&lower case", "&UPPER CASE", "&Title Case", "S&entence case"};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(window->optCase[k]->objectName(), QStringLiteral("optCase(%1)").arg(k));
        EXPECT_EQ(window->optCase[k]->text(), QLatin1String(captions[k]));
        EXPECT_EQ(window->optCase[k]->isChecked(), k == 0);
        EXPECT_FALSE(window->optCase[k]->accessibleName().isEmpty());
    }
    EXPECT_EQ(window->cmdCase->objectName(), QStringLiteral("cmdCase"));
    EXPECT_EQ(window->cmdCase->text(), QStringLiteral("&Change case"));
    // The Case panel must stay hidden until its tab is chosen.
    ASSERT_FALSE(window->fraTab[4]->isVisible());
    chooseTab(4);
    EXPECT_TRUE(window->fraTab[4]->isVisible());
    EXPECT_FALSE(window->fraTab[1]->isVisible());
    EXPECT_EQ(window->CurrentFrame, 4);
    // Hide File Ext. shows whole beside the four tabs.
    const QTabBar *bar = window->tabMain->tabBar();
    // The right edge of tab 3 is mapped into Picture2's coordinates to compare it with
    // chkHideExt's x.
    EXPECT_LE(bar->mapTo(window->Picture2, bar->tabRect(3).topRight()).x(), window->chkHideExt->x());
    EXPECT_GE(window->chkHideExt->width(), window->chkHideExt->sizeHint().width());
    // The access keys of the panel.
    QTest::keyClick(window.get(), Qt::Key_T, Qt::AltModifier);
    // Alt+T picks Title Case. waitUntil allows for the click that comes a moment after the key.
    EXPECT_TRUE(waitUntil([&] { return window->optCase[2]->isChecked(); }));
}
