// The three operation commands as the user runs them: Replace, Add Text and Add Numbers,
// each through its button, on a window over a real folder.
#include "PageLines.h"
#include "WindowFixture.h"

#include "main_window/FileList.h"
#include "main_window/NameBox.h"
#include "names/DisplayName.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <functional>
#include <vector>

using namespace tolvane;

namespace {

// The exact text every guard box must show, compared character for character, including its CRLF
// line break.
const QString kGuardText = QStringLiteral("Caught in an infinite loop!\r\n"
                                          "Only the first occourence will be replaced for each name.");


// How a command is set up before its button is clicked.
using Setup = std::function<void(frmMain &)>;

// Returns a setup that fills the find and replace boxes; the lambda captures both strings by
// value, so the setup can be stored in a test case and run later.
Setup replaceText(const QString &find, const QString &replacement)
{
    return [=](frmMain &w) {
        w.txtFind->setText(find);
        w.txtReplace->setText(replacement);
    };
}

// Setup for Add Text: `before` checks the first of the two option buttons in `optAddText`,
// otherwise the second.
Setup addText(const QString &text, bool before)
{
    return [=](frmMain &w) {
        w.txtAddText->setText(text);
        w.optAddText[before ? 0 : 1]->setChecked(true);
    };
}

// Setup for Add Numbers: `leadingZeros` sets the check box, and `before` picks the option button
// as in addText.
Setup addNumbers(bool leadingZeros, bool before)
{
    return [=](frmMain &w) {
        w.chkAddNumbers->setChecked(leadingZeros);
        w.optAddNumbers[before ? 0 : 1]->setChecked(true);
    };
}

// Bundles a command's test name, its setup and a pointer to its button member, so one case type
// can drive any of the three commands.
struct Command {
    const char *name;
    Setup setup;
    QPushButton *frmMain::*button;

    // The setup runs once, then the button is clicked `clicks` times; with two clicks the command
    // acts on its own output, as in the Twice case below.
    void run(frmMain &w, int clicks = 1) const
    {
        setup(w);
        for (int i = 0; i < clicks; ++i)
            (w.*button)->click();
    }
};

// The page the window should show: rows offset to offset + 20 of the table, as drawn.
QStringList pageOf(const frmMain &w, int offset)
{
    QStringList lines;
    // Reads 21 consecutive rows, so offset + 20 must lie inside NewNames.
    for (int k = 0; k < 21; ++k)
        lines.append(displayName(w.NewNames[size_t(offset + k)]));
    return lines;
}

// Names each instance after its command, so the command names within one suite must differ.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.command.name;
}

} // namespace

using Operations = WindowFixture;

// --- Every row of the list, whatever page is shown ------------------------------------

struct WholeListCase {
    Command command;
    // Expected NewNames at rows 0, 21 and 49, and at row 24, which is retyped on the page before
    // the click.
    QString row0, row21, editedRow24, row49;
};

class WholeList : public WindowFixture, public ::testing::WithParamInterface<WholeListCase>
{
};

TEST_P(WholeList, ActsOnEveryRowAfterStoringThePageAndKeepsThePageShown)
{
    const WholeListCase &c = GetParam();
    // 50 files here; a longer list loaded before leaves rows past the count behind it.
    a.createFiles(numbered(QStringLiteral("f%1.txt"), 50));
    // Opening this 60-file folder first leaves rows 50 to 59 in NewNames after the 50-file folder
    // is opened.
    a.createFolder(QStringLiteral("longer"));
    for (const QString &name : numbered(QStringLiteral("longer/m%1.txt"), 60))
        a.createFile(name);
    start();
    open(a.filePath(QStringLiteral("longer")));
    open(a.path());
    ASSERT_EQ(window->NameCount, 50);
    // Snapshot of the leftover rows past the count, compared after the command to show it stopped
    // at NameCount.
    const std::vector<QString> pastTheCount(window->NewNames.begin() + 50, window->NewNames.end());

    // Scrolling to 21 puts rows 21 to 41 on the page.
    window->vscOffset->setValue(21);
    ASSERT_EQ(window->Offset, 21);
    QStringList page = newLines();
    page[3] = QStringLiteral("t000.txt"); // row 24, typed just before the click
    setNewLines(page);

    c.command.run(*window);

    EXPECT_EQ(window->NewNames[0], c.row0);
    EXPECT_EQ(window->NewNames[21], c.row21);
    EXPECT_EQ(window->NewNames[24], c.editedRow24);
    EXPECT_EQ(window->NewNames[49], c.row49);
    EXPECT_TRUE(std::equal(pastTheCount.begin(), pastTheCount.end(), window->NewNames.begin() + 50))
        << "a row past the count was changed";

    // The command must not move the view: the offset, the scroll bar and both shown columns still
    // start at row 21.
    EXPECT_EQ(window->Offset, 21);
    EXPECT_EQ(window->vscOffset->value(), 21);
    // Row 21 holds the 22nd file, numbered from 1 as f00022.txt.
    EXPECT_EQ(oldLines().first(), QStringLiteral("f00022.txt"));
    EXPECT_EQ(newLines(), pageOf(*window, 21));
    EXPECT_TRUE(messages().isEmpty());
}

// For Add Numbers, row 24 gets 25, and 50 files give every number two digits.
INSTANTIATE_TEST_SUITE_P(
    Commands, WholeList,
    ::testing::Values(
        // "00" to "0" again and again: every run of zeros shrinks to one.
        WholeListCase{{"Replace", replaceText(QStringLiteral("00"), QStringLiteral("0")), &frmMain::cmdReplace},
                      QStringLiteral("f01.txt"), QStringLiteral("f022.txt"), QStringLiteral("t0.txt"),
                      QStringLiteral("f050.txt")},
        WholeListCase{{"AddText", addText(QStringLiteral("x-"), true), &frmMain::cmdAddText},
                      QStringLiteral("x-f00001.txt"), QStringLiteral("x-f00022.txt"),
                      QStringLiteral("x-t000.txt"), QStringLiteral("x-f00050.txt")},
        WholeListCase{{"AddNumbers", addNumbers(true, true), &frmMain::cmdAddNumbers},
                      QStringLiteral("01f00001.txt"), QStringLiteral("22f00022.txt"),
                      QStringLiteral("25t000.txt"), QStringLiteral("50f00050.txt")}),
    caseName<WholeListCase>);

// --- The runaway guard ----------------------------------------------------------------

TEST_F(Operations, RunawayReplacementWarnsOnceForEachRowInRowOrder)
{
    a.createFiles({QStringLiteral("1.txt"), QStringLiteral("2.txt"), QStringLiteral("3.txt")});
    start();
    // "a" to "ab" puts the find text back into each result, so the guard fires for "cat" and "car"
    // but not for "dog".
    setNewLines(padded({QStringLiteral("cat"), QStringLiteral("car"), QStringLiteral("dog")}));

    // Real boxes, answered as they come up, so that each can be seen at its moment in the pass.
    struct Seen {
        QString row0, row1;
    };
    std::vector<Seen> seen;
    // The click blocks inside the modal box's event loop, so this timer, started before the click,
    // answers each box from within that loop.
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, &answerer, [&] {
        // Ticks with no visible message box on top do nothing.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Records rows 0 and 1 as they stand when the box appears.
        seen.push_back({window->NewNames[0], window->NewNames[1]});
        // The guard box offers only Ok.
        EXPECT_EQ(box->buttons().size(), 1);
        box->button(QMessageBox::Ok)->click();
    });
    answerer.start();
    replaceText(QStringLiteral("a"), QStringLiteral("ab"))(*window);
    window->cmdReplace->click();
    answerer.stop();

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].row1, QStringLiteral("car"));  // the first box is for row 0
    // "cat" became "cabt": only its first "a" was replaced, and that row was written before row 1
    // was reached.
    EXPECT_EQ(seen[1].row0, QStringLiteral("cabt")); // row 0 was finished before row 1's box
    // Both boxes were recorded with the guard's title, text and single Ok button.
    const QList<ShownMessage> shown = takeShownMessages();
    ASSERT_EQ(shown.size(), 2);
    for (const ShownMessage &message : shown) {
        EXPECT_EQ(message.title, QStringLiteral("Whoops!"));
        EXPECT_EQ(message.text, kGuardText);
        EXPECT_EQ(message.buttons, MessageButtons::Ok);
    }
    // Row 2 ("dog") is unchanged, and row 3, past the three files, stays empty.
    EXPECT_EQ(newLines().mid(0, 4), (QStringList{QStringLiteral("cabt"), QStringLiteral("cabr"),
                                                 QStringLiteral("dog"), QString()}));
}

// --- Commands with nothing to do ------------------------------------------------------

struct IdleCase {
    // Each case only names a command whose input leaves nothing to do.
    Command command;
};

class IdleCommand : public WindowFixture, public ::testing::WithParamInterface<IdleCase>
{
};

TEST_P(IdleCommand, StillStoresThePageAndShowsNoBox)
{
    a.createFiles({QStringLiteral("one.txt"), QStringLiteral("two.txt")});
    start();
    // The page is edited before the click, so the check below shows the page was stored even
    // though the command did nothing.
    setNewLines(padded({QStringLiteral("banana.txt"), QStringLiteral("two.txt")}));

    GetParam().command.run(*window);

    EXPECT_EQ(window->NewNames[0], QStringLiteral("banana.txt"));
    EXPECT_EQ(window->NewNames[1], QStringLiteral("two.txt"));
    // Row 2, past the two files, stays empty.
    EXPECT_EQ(window->NewNames[2], QString());
    EXPECT_EQ(newLines(), pageOf(*window, 0));
    EXPECT_TRUE(messages().isEmpty());
}

// An empty find and an empty text to add are both treated as nothing to do.
INSTANTIATE_TEST_SUITE_P(
    Commands, IdleCommand,
    ::testing::Values(
        IdleCase{{"EmptyFind", replaceText(QString(), QStringLiteral("x")), &frmMain::cmdReplace}},
        // Replacing "a" by itself would otherwise never end on "banana".
        IdleCase{{"FindEqualsReplacement", replaceText(QStringLiteral("a"), QStringLiteral("a")), &frmMain::cmdReplace}},
        IdleCase{{"EmptyAddText", addText(QString(), false), &frmMain::cmdAddText}}),
    caseName<IdleCase>);

// --- With extensions hidden -----------------------------------------------------------

struct HiddenExtCase {
    Command command;
    QStringList shownAgain; // the first rows once extensions are shown again
};

class HiddenExtensions : public WindowFixture, public ::testing::WithParamInterface<HiddenExtCase>
{
};

TEST_P(HiddenExtensions, CommandsSeeOnlyTheBaseName)
{
    // One name has no extension, so hiding extensions leaves it unchanged.
    a.createFiles({QStringLiteral("notes"), QStringLiteral("song.mp3")});
    start();
    // The first click hides extensions, so the page shows only base names.
    window->chkHideExt->click();
    ASSERT_EQ(newLines().mid(0, 2), (QStringList{QStringLiteral("notes"), QStringLiteral("song")}));

    GetParam().command.run(*window);
    // A second click shows extensions again before the rows are checked.
    window->chkHideExt->click();

    // The two file rows are followed by an empty third row.
    EXPECT_EQ(newLines().mid(0, 3), GetParam().shownAgain + QStringList{QString()});
    EXPECT_TRUE(messages().isEmpty());
}

// "mp3" and "g.m" reach into the hidden extension, so neither is found; added text goes between
// the base name and the extension.
INSTANTIATE_TEST_SUITE_P(
    Commands, HiddenExtensions,
    ::testing::Values(
        HiddenExtCase{{"AddTextAfter", addText(QStringLiteral("new"), false), &frmMain::cmdAddText},
                      {QStringLiteral("notesnew"), QStringLiteral("songnew.mp3")}},
        HiddenExtCase{{"FindOnlyInExtension", replaceText(QStringLiteral("mp3"), QStringLiteral("ogg")), &frmMain::cmdReplace},
                      {QStringLiteral("notes"), QStringLiteral("song.mp3")}},
        HiddenExtCase{{"FindAcrossTheDot", replaceText(QStringLiteral("g.m"), QStringLiteral("-")), &frmMain::cmdReplace},
                      {QStringLiteral("notes"), QStringLiteral("song.mp3")}},
        HiddenExtCase{{"FindInBase", replaceText(QStringLiteral("o"), QStringLiteral("0")), &frmMain::cmdReplace},
                      {QStringLiteral("n0tes"), QStringLiteral("s0ng.mp3")}}),
    caseName<HiddenExtCase>);

// --- Running numbers ------------------------------------------------------------------

struct NumbersCase {
    const char *name;
    int files;
    bool leadingZeros, before, hideExt;
    int clicks;
    // Expected NewNames at rows 0 and 8 and the last file's row, extensions shown.
    QStringList rows; // rows 0, 8 and files - 1
};

class Numbers : public WindowFixture, public ::testing::WithParamInterface<NumbersCase>
{
};

TEST_P(Numbers, NumberTheListFromOne)
{
    const NumbersCase &c = GetParam();
    QStringList names;
    for (int i = 0; i < c.files; ++i)
        names.append(QChar(u'a' + i) + QStringLiteral(".txt"));
    a.createFiles(names);
    start();
    if (c.hideExt)
        window->chkHideExt->click();

    // The case name doubles as the command's name, and the button is clicked `c.clicks` times.
    Command{c.name, addNumbers(c.leadingZeros, c.before), &frmMain::cmdAddNumbers}.run(*window, c.clicks);
    if (c.hideExt)
        window->chkHideExt->click();

    EXPECT_EQ((QStringList{window->NewNames[0], window->NewNames[8], window->NewNames[size_t(c.files - 1)]}), c.rows);
    // The row just past the last file stays empty.
    EXPECT_EQ(window->NewNames[size_t(c.files)], QString());
    EXPECT_EQ(newLines(), pageOf(*window, 0));
}

// Twice numbers the already numbered names again, giving "0101a.txt"; in NineFiles rows 8 and
// files - 1 are the same row.
INSTANTIATE_TEST_SUITE_P(
    Options, Numbers,
    ::testing::Values(
        NumbersCase{"ZerosBefore", 12, true, true, false, 1,
                    {QStringLiteral("01a.txt"), QStringLiteral("09i.txt"), QStringLiteral("12l.txt")}},
        NumbersCase{"ZerosAfterWithExtensionsHidden", 12, true, false, true, 1,
                    {QStringLiteral("a01.txt"), QStringLiteral("i09.txt"), QStringLiteral("l12.txt")}},
        NumbersCase{"NoZeros", 12, false, true, false, 1,
                    {QStringLiteral("1a.txt"), QStringLiteral("9i.txt"), QStringLiteral("12l.txt")}},
        NumbersCase{"Twice", 12, true, true, false, 2,
                    {QStringLiteral("0101a.txt"), QStringLiteral("0909i.txt"), QStringLiteral("1212l.txt")}},
        // Nine files already take two digits: the width is that of one more than the count.
        NumbersCase{"NineFiles", 9, true, true, false, 1,
                    {QStringLiteral("01a.txt"), QStringLiteral("09i.txt"), QStringLiteral("09i.txt")}}),
    [](const ::testing::TestParamInfo<NumbersCase> &info) { return std::string(info.param.name); });
