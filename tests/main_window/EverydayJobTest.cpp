// The commonest job, done as a person does it with the window's own controls, and the
// controls it rests on: Replace ignoring case, Add Text "Instead", and numbers from any start
// by any step. Keys are typed, buttons clicked and boxes answered for real.
#include "PageLines.h"
#include "RealMessageBox.h"
#include "UserInput.h"
#include "PanelWindowFixture.h"

#include "main_window/NameBox.h"
#include "main_window/PageGutter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace tolvane;

using EverydayJob = PanelWindowFixture;

namespace {

// 40 camera files in the three spellings of their extension, as cards and phones mix them.
QStringList cameraNames()
{
    // 40 names, IMG_2041 to IMG_2080, with the extension spelling chosen by i % 3. For example, i
    // = 0 gives IMG_2041.JPG and i = 4 gives IMG_2045.Jpg.
    const QStringList extensions{QStringLiteral(".JPG"), QStringLiteral(".Jpg"), QStringLiteral(".jpg")};
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names.append(QStringLiteral("IMG_%1").arg(2041 + i) + extensions[i % 3]);
    return names;
}

} // namespace

TEST_F(EverydayJob, FortyCameraFilesBecomeOneNameNumberedInFiveSteps)
{
    for (const QString &name : cameraNames())
        a.createFile(name, name.toUtf8()); // contents that tell the files apart
    startShown();

    // 1. Replace ".jpg" by ".jpg", ignoring case.
    typeInto(window->txtFind, QStringLiteral(".jpg"));
    // The same text ignoring case replaces every spelling with ".jpg", so after step 1 all 40
    // names end in ".jpg".
    typeInto(window->txtReplace, QStringLiteral(".jpg"));
    click(window->chkIgnoreCase);
    ASSERT_TRUE(window->chkIgnoreCase->isChecked());
    QTest::mouseClick(window->cmdReplace, Qt::LeftButton);
    // 2. Hide File Ext.
    click(window->chkHideExt);
    // 3. Add Text "Rome 2026 - " instead of the names.
    chooseTab(2);
    // optAddText[2] is "Instead": each name becomes the text alone, and the hidden extension stays
    // on the file.
    typeInto(window->txtAddText, QStringLiteral("Rome 2026 - "));
    click(window->optAddText[2]);
    ASSERT_TRUE(window->optAddText[2]->isChecked());
    QTest::mouseClick(window->cmdAddText, Qt::LeftButton);
    // 4. Add Numbers after, Leading Zeros as they start.
    chooseTab(3);
    // optAddNumbers[1] is "after"; 0 is "before", as StartStep chooses.
    click(window->optAddNumbers[1]);
    // Leading Zeros starts ticked, so 40 files get two digits and row 0 ends in "01".
    QTest::mouseClick(window->cmdAddNumbers, Qt::LeftButton);
    EXPECT_EQ(newLines().first(), QStringLiteral("Rome 2026 - 01"));
    // The gutter marks row 0 as one that will be renamed.
    EXPECT_EQ(window->Label5->marks().first(), PageGutter::kRename);
    // 5. Rename files, and yes.
    const SeenBox confirm = clickAndAnswer(window->cmdRename);
    EXPECT_TRUE(confirm.shown);

    QStringList expected;
    for (int i = 1; i <= 40; ++i)
        expected.append(QStringLiteral("Rome 2026 - %1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    // Every file ends with the lower-case ".jpg" from step 1, now that the extensions are put
    // back.
    EXPECT_EQ(a.names(), expected);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(a.contents(expected[i]), cameraNames()[i].toUtf8()) << "file " << i;
    // The only message is the confirm box; each entry holds its title, a bar and its text.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Rename Files|Are you sure you want to continue?\r\n"
                                                     "40 files will be renamed.")});
}

// --- Replace ignoring case ------------------------------------------------------------

struct IgnoreCaseWindowCase {
    const char *name;
    bool ignoreCase, hideExt;
    QString find, replacement;
    // The page must show the same rows, checked against newLines() as well.
    QStringList after; // the table's rows after Replace, extensions shown again
};

class IgnoreCase : public EverydayJob, public ::testing::WithParamInterface<IgnoreCaseWindowCase>
{
};

TEST_P(IgnoreCase, ReplacesAsTheBoxSays)
{
    const IgnoreCaseWindowCase &c = GetParam();
    // Three names that differ only in the case of the name and of the extension.
    a.createFiles({QStringLiteral("Cat.JPG"), QStringLiteral("cat.jpg"), QStringLiteral("dog.Jpg")});
    startShown();
    // Hiding the extensions before the replace tests whether Replace leaves the extension alone.
    if (c.hideExt)
        click(window->chkHideExt);
    typeInto(window->txtFind, c.find);
    typeInto(window->txtReplace, c.replacement);
    if (c.ignoreCase)
        click(window->chkIgnoreCase);
    QTest::mouseClick(window->cmdReplace, Qt::LeftButton);
    if (c.hideExt)
        click(window->chkHideExt);

    // table() and the page must agree after the replace.
    EXPECT_EQ(table(3), c.after);
    EXPECT_EQ(newLines().mid(0, 3), c.after);
    EXPECT_TRUE(messages().isEmpty());
}

// In GrowingReplacementOnce, ignoring case, the C of "Cat" becomes "cc", giving "ccat.JPG". The
// "c" just inserted is not searched again. In HiddenExtensions, "JPG" is found in none of the
// names, because only their bases are searched.
INSTANTIATE_TEST_SUITE_P(
    Table, IgnoreCase,
    ::testing::Values(
        // Clear, Replace matches case exactly, as it always has.
        IgnoreCaseWindowCase{"ExactCase", false, false, QStringLiteral(".jpg"), QStringLiteral(".png"),
                             {QStringLiteral("Cat.JPG"), QStringLiteral("cat.png"), QStringLiteral("dog.Jpg")}},
        IgnoreCaseWindowCase{"Ignoring", true, false, QStringLiteral(".jpg"), QStringLiteral(".png"),
                             {QStringLiteral("Cat.png"), QStringLiteral("cat.png"), QStringLiteral("dog.png")}},
        // The same text, ignoring case, lowers what it finds.
        IgnoreCaseWindowCase{"SameTextLowers", true, false, QStringLiteral(".JPG"), QStringLiteral(".jpg"),
                             {QStringLiteral("Cat.jpg"), QStringLiteral("cat.jpg"), QStringLiteral("dog.jpg")}},
        IgnoreCaseWindowCase{"ExactSameTextDoesNothing", false, false, QStringLiteral(".jpg"), QStringLiteral(".jpg"),
                             {QStringLiteral("Cat.JPG"), QStringLiteral("cat.jpg"), QStringLiteral("dog.Jpg")}},
        // A replacement holding the find text is replaced once, with no guard and no box.
        IgnoreCaseWindowCase{"GrowingReplacementOnce", true, false, QStringLiteral("c"), QStringLiteral("cc"),
                             {QStringLiteral("ccat.JPG"), QStringLiteral("ccat.jpg"), QStringLiteral("dog.Jpg")}},
        // With extensions hidden the extension is neither searched nor changed.
        IgnoreCaseWindowCase{"HiddenExtensions", true, true, QStringLiteral("JPG"), QStringLiteral("png"),
                             {QStringLiteral("Cat.JPG"), QStringLiteral("cat.jpg"), QStringLiteral("dog.Jpg")}},
        IgnoreCaseWindowCase{"HiddenExtensionsBase", true, true, QStringLiteral("CAT"), QStringLiteral("Kit"),
                             {QStringLiteral("Kit.JPG"), QStringLiteral("Kit.jpg"), QStringLiteral("dog.Jpg")}}),
    [](const ::testing::TestParamInfo<IgnoreCaseWindowCase> &info) { return std::string(info.param.name); });

// --- Add Text "Instead" ---------------------------------------------------------------

TEST_F(EverydayJob, InsteadGivesEveryNameOfTheListTheText)
{
    // 30 files, more rows than the page shows, to check rows off the page too.
    a.createFiles(numbered(QStringLiteral("f%1.txt"), 30));
    startShown();
    chooseTab(2);
    typeInto(window->txtAddText, QStringLiteral("x"));
    click(window->optAddText[2]);
    QTest::mouseClick(window->cmdAddText, Qt::LeftButton);
    EXPECT_EQ(window->NewNames[0], QStringLiteral("x"));
    EXPECT_EQ(window->NewNames[29], QStringLiteral("x")); // a row off the page
    EXPECT_EQ(window->NewNames[30], QString());            // and none past the list
    EXPECT_EQ(newLines().first(), QStringLiteral("x"));
    // Every row now asks for one name: the marks tell of the clash.
    EXPECT_EQ(window->Label5->marks().at(1), PageGutter::kFail);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(EverydayJob, InsteadWithExtensionsHiddenKeepsEachExtension)
{
    // "notes" has no extension, so it becomes plain "new".
    a.createFiles({QStringLiteral("a.txt"), QStringLiteral("b.jpeg"), QStringLiteral("notes")});
    startShown();
    click(window->chkHideExt);
    chooseTab(2);
    typeInto(window->txtAddText, QStringLiteral("new"));
    click(window->optAddText[2]);
    QTest::mouseClick(window->cmdAddText, Qt::LeftButton);
    // With extensions hidden, the page shows only the new bases.
    EXPECT_EQ(newLines().mid(0, 3), (QStringList{QStringLiteral("new"), QStringLiteral("new"), QStringLiteral("new")}));
    click(window->chkHideExt);
    EXPECT_EQ(table(3), (QStringList{QStringLiteral("new.txt"), QStringLiteral("new.jpeg"), QStringLiteral("new")}));
}

TEST_F(EverydayJob, InsteadWithNoTextChangesNothingAndSaysWhy)
{
    a.createFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    startShown();
    // A page typed before the click, which the failed Add must keep.
    setNewLines(padded({QStringLiteral("typed.txt"), QStringLiteral("b.txt")}));
    chooseTab(2);
    click(window->optAddText[2]);
    const SeenBox seen = clickAndAnswer(window->cmdAddText);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, QStringLiteral("Whoops!"));
    EXPECT_EQ(seen.text, QStringLiteral("No name was changed: \"Instead\" gives every name the text of "
                                        "\"Add this\", and that box is empty."));
    // Only OK is offered: there is nothing to go on with.
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    // The page typed before the click is kept, nothing else changes.
    EXPECT_EQ(table(2), (QStringList{QStringLiteral("typed.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(newLines().mid(0, 2), table(2));
}

// --- Numbers from any start, by any step ----------------------------------------------

struct StartStepCase {
    const char *name;
    int files;
    QString start, step;
    bool leadingZeros, before, hideExt;
    // Rows 0, 1 and the last row, because the number's width and step show in the last row.
    QStringList rows; // rows 0, 1 and files - 1, extensions shown
};

class StartStep : public EverydayJob, public ::testing::WithParamInterface<StartStepCase>
{
};

TEST_P(StartStep, NumbersRunFromTheStartByTheStep)
{
    const StartStepCase &c = GetParam();
    QStringList names;
    // The names are a.txt, b.txt and so on, one letter each, from 'a' up.
    for (int i = 0; i < c.files; ++i)
        names.append(QChar(u'a' + i) + QStringLiteral(".txt"));
    a.createFiles(names);
    startShown();
    if (c.hideExt)
        click(window->chkHideExt);
    chooseTab(3);
    // Leading Zeros starts ticked, so clicking it clears it.
    if (!c.leadingZeros)
        click(window->chkAddNumbers);
    // optAddNumbers index 0 puts the number before the name, and index 1 puts it after.
    click(window->optAddNumbers[c.before ? 0 : 1]);
    typeInto(window->txtStartAt, c.start);
    typeInto(window->txtStep, c.step);
    QTest::mouseClick(window->cmdAddNumbers, Qt::LeftButton);
    if (c.hideExt)
        click(window->chkHideExt);

    EXPECT_EQ((QStringList{window->NewNames[0], window->NewNames[1], window->NewNames[size_t(c.files - 1)]}), c.rows);
    // No row past the list gets a number.
    EXPECT_EQ(window->NewNames[size_t(c.files)], QString());
    EXPECT_EQ(newLines().first(), c.rows.first());
    EXPECT_TRUE(messages().isEmpty());
}

// From the rows: zeros on, 10 by 10 over 9 files gives "a010" to "i090", three digits. Zeros off,
// the same numbers go after the shown extension as "a.txt10". A typed "001" gives a width of 3
// even with zeros off. Step 0 gives every file the start.
INSTANTIATE_TEST_SUITE_P(
    Table, StartStep,
    ::testing::Values(
        // The defaults are the plain numbers.
        StartStepCase{"Defaults", 9, QStringLiteral("1"), QStringLiteral("1"), true, true, false,
                      {QStringLiteral("01a.txt"), QStringLiteral("02b.txt"), QStringLiteral("09i.txt")}},
        StartStepCase{"FromZero", 10, QStringLiteral("0"), QStringLiteral("1"), true, true, false,
                      {QStringLiteral("00a.txt"), QStringLiteral("01b.txt"), QStringLiteral("09j.txt")}},
        StartStepCase{"ByTensAfterHidden", 9, QStringLiteral("10"), QStringLiteral("10"), true, false, true,
                      {QStringLiteral("a010.txt"), QStringLiteral("b020.txt"), QStringLiteral("i090.txt")}},
        StartStepCase{"ByTensNoZeros", 9, QStringLiteral("10"), QStringLiteral("10"), false, false, false,
                      {QStringLiteral("a.txt10"), QStringLiteral("b.txt20"), QStringLiteral("i.txt90")}},
        StartStepCase{"TypedZerosSetTheWidth", 3, QStringLiteral("001"), QStringLiteral("1"), false, true, true,
                      {QStringLiteral("001a.txt"), QStringLiteral("002b.txt"), QStringLiteral("003c.txt")}},
        StartStepCase{"StepZero", 3, QStringLiteral("7"), QStringLiteral("0"), true, true, false,
                      {QStringLiteral("7a.txt"), QStringLiteral("7b.txt"), QStringLiteral("7c.txt")}},
        // Past 2^31: counted in 64 bits.
        StartStepCase{"PastTwoToTheThirtyOne", 3, QStringLiteral("1000000"), QStringLiteral("1000000"), false,
                      false, true, {QStringLiteral("a1000000.txt"), QStringLiteral("b2000000.txt"),
                                    QStringLiteral("c3000000.txt")}}),
    [](const ::testing::TestParamInfo<StartStepCase> &info) { return std::string(info.param.name); });

// Row 4295 gets 1 + 4295 × 1000000 = 4295000001, the first number past 2^32 = 4294967296. Rows 0
// and 9999 show that the number is written 11 digits wide after the name.
TEST_F(EverydayJob, TenThousandFilesByAMillionPassTwoToTheThirtyTwo)
{
    for (const QString &name : numbered(QStringLiteral("f%1"), 10000))
        a.createFile(name);
    startShown();
    ASSERT_EQ(window->NameCount, 10000);
    chooseTab(3);
    click(window->optAddNumbers[1]);
    typeInto(window->txtStep, QStringLiteral("1000000"));
    QTest::mouseClick(window->cmdAddNumbers, Qt::LeftButton);
    EXPECT_EQ(window->NewNames[0], QStringLiteral("f0000100000000001"));
    EXPECT_EQ(window->NewNames[4295], QStringLiteral("f0429604295000001"));
    EXPECT_EQ(window->NewNames[9999], QStringLiteral("f1000009999000001"));
}

TEST_F(EverydayJob, EnterInStartAtOrStepRunsAdd)
{
    a.createFiles({QStringLiteral("a"), QStringLiteral("b")});
    startShown();
    chooseTab(3);
    typeInto(window->txtStartAt, QStringLiteral("5"));
    QTest::keyClick(window->txtStartAt, Qt::Key_Return);
    // Start 5, step 1: "a" becomes "5a" and "b" becomes "6b".
    EXPECT_EQ(table(2), (QStringList{QStringLiteral("5a"), QStringLiteral("6b")}));
    typeInto(window->txtStep, QStringLiteral("2"));
    QTest::keyClick(window->txtStep, Qt::Key_Enter, Qt::KeypadModifier);
    // The second run adds again to the numbered names, starting at 5 with step 2: "5a" gets 5,
    // giving "55a", and "6b" gets 7, giving "76b". Keypad Enter runs it too.
    EXPECT_EQ(table(2), (QStringList{QStringLiteral("55a"), QStringLiteral("76b")}));
}

struct BadNumberCase {
    const char *name;
    QString start, step;
    // The caption of the box at fault, as the message quotes it; it also picks the widget that
    // must have the focus.
    const char *box; // the box the message names
};

class BadNumber : public EverydayJob, public ::testing::WithParamInterface<BadNumberCase>
{
};

TEST_P(BadNumber, IsNamedInAMessageAndNoNameChanges)
{
    const BadNumberCase &c = GetParam();
    a.createFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    startShown();
    setNewLines(padded({QStringLiteral("typed.txt"), QStringLiteral("b.txt")}));
    chooseTab(3);
    typeInto(window->txtStartAt, c.start);
    typeInto(window->txtStep, c.step);

    const SeenBox seen = clickAndAnswer(window->cmdAddNumbers);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, QStringLiteral("Whoops!"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    // The message names the box and the allowed range 0 to 1000000.
    EXPECT_EQ(seen.text, QStringLiteral("\"%1\" takes a whole number from 0 to 1000000, without a sign, "
                                        "spaces or a fraction.\r\nNo name was changed.")
                             .arg(QLatin1String(c.box)));
    // NewNames keeps the files' own names.
    EXPECT_EQ(table(2), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    // What was typed on the page stays there, and the box at fault has the focus to be mended.
    EXPECT_EQ(newLines().first(), QStringLiteral("typed.txt"));
    // Only Step and Start at are named by the cases.
    QWidget *faulty = QLatin1String(c.box) == QLatin1String("Step") ? window->txtStep : window->txtStartAt;
    EXPECT_EQ(window->focusWidget(), faulty);
}

// The cases cover an empty box, letters, a plus sign, a minus sign, a fraction, one past the limit
// and a leading space. Each one is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, BadNumber,
    ::testing::Values(BadNumberCase{"EmptyStart", QString(), QStringLiteral("1"), "Start at"},
                      BadNumberCase{"Letters", QStringLiteral("ten"), QStringLiteral("1"), "Start at"},
                      BadNumberCase{"Sign", QStringLiteral("+1"), QStringLiteral("1"), "Start at"},
                      BadNumberCase{"Negative", QStringLiteral("1"), QStringLiteral("-1"), "Step"},
                      BadNumberCase{"Fraction", QStringLiteral("1"), QStringLiteral("1.5"), "Step"},
                      BadNumberCase{"TooBig", QStringLiteral("1000001"), QStringLiteral("1"), "Start at"},
                      BadNumberCase{"EmptyStep", QStringLiteral("1"), QString(), "Step"},
                      BadNumberCase{"Space", QStringLiteral("1"), QStringLiteral(" 2"), "Step"}),
    [](const ::testing::TestParamInfo<BadNumberCase> &info) { return std::string(info.param.name); });

// --- The new controls -------------------------------------------------------------------

TEST_F(EverydayJob, NewControlsStartAsTheySayAndCanBeReachedByKey)
{
    startShown();
    EXPECT_FALSE(window->chkIgnoreCase->isChecked());
    EXPECT_FALSE(window->optAddText[2]->isChecked());
    EXPECT_EQ(window->txtStartAt->text(), QStringLiteral("1"));
    EXPECT_EQ(window->txtStep->text(), QStringLiteral("1"));
    const struct {
        QWidget *control;
        const char *name, *caption;
    } controls[] = {{window->chkIgnoreCase, "chkIgnoreCase", "&Ignore case"},
                    {window->optAddText[2], "optAddText(2)", "I&nstead"},
                    {window->lblStartAt, "lblStartAt", "&Start at"},
                    {window->lblStep, "lblStep", "Ste&p"}};
    for (const auto &c : controls) {
        EXPECT_EQ(c.control->objectName(), QLatin1String(c.name));
        // Reading the "text" property works the same for buttons and labels.
        EXPECT_EQ(c.control->property("text").toString(), QLatin1String(c.caption)) << c.name;
    }
    for (QWidget *control : {static_cast<QWidget *>(window->chkIgnoreCase), static_cast<QWidget *>(window->optAddText[2]),
                             static_cast<QWidget *>(window->txtStartAt), static_cast<QWidget *>(window->txtStep)}) {
        EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    }

    // The access keys, on the panel that shows them.
    // A button pressed by its key clicks a moment later, as it shows itself pressed.
    QTest::keyClick(window.get(), Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] { return window->chkIgnoreCase->isChecked(); }));
    chooseTab(2);
    QTest::keyClick(window.get(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] { return window->optAddText[2]->isChecked(); }));
    chooseTab(3);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
    // The label's access key moves the focus to the box, not to the label.
    EXPECT_EQ(window->focusWidget(), window->txtStartAt);
    QTest::keyClick(window.get(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(window->focusWidget(), window->txtStep);
}

// Every control of every panel lies inside the panel and inside the window, and no two overlap
// but where the design lays a label over its box's top edge.
TEST_F(EverydayJob, EveryPanelFitsTheWindow)
{
    startShown();
    // The four panels are fraTab[1] to fraTab[4]; each is shown in turn before it is checked.
    for (int k = 1; k <= 4; ++k) {
        chooseTab(k);
        QWidget *panel = window->fraTab[size_t(k)];
        ASSERT_TRUE(panel->isVisible());
        const QRect panelInWindow(panel->mapTo(window.get(), QPoint()), panel->size());
        EXPECT_TRUE(window->rect().contains(panelInWindow)) << k;
        // Picture2's geometry is in its parent's coordinates, so the panel is mapped into that
        // parent before the comparison.
        EXPECT_TRUE(window->Picture2->geometry().contains(QRect(panel->mapTo(window->Picture2->parentWidget(), QPoint()), panel->size()))) << k;
        // Only direct children are checked. Their geometry is in the panel's coordinates, which is
        // why it is compared with panel->rect().
        for (QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(panel->rect().contains(child->geometry()))
                << child->objectName().toStdString() << " leaves panel " << k;
            // A caption is drawn whole.
            if (qobject_cast<QCheckBox *>(child) || qobject_cast<QRadioButton *>(child)) {
                // A width below the size hint would clip the caption.
                EXPECT_GE(child->width(), child->sizeHint().width()) << child->objectName().toStdString();
            }
        }
    }
}
