// Typing in the New Names box as a person does, with real key events, pastes through the
// clipboard and input-method text: every line stays beside its row, and a rename pass on a
// real folder renames exactly the rows that were typed into, to exactly the typed names.
#include "FolderTree.h"
#include "PageLines.h"
#include "UserInput.h"
#include "WindowFixture.h"

#include "main_window/FileList.h"
#include "main_window/NameBox.h"
#include "main_window/PageGutter.h"

#include <QAccessible>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>

#include <functional>
#include <map>

using namespace tolvane;

namespace {

// Puts the caret on line `line` of the box with the keyboard, at `column`, or at the end of
// the line when column is -1.
void caretTo(NameBox *box, int line, int column = -1)
{
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < line; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    // A negative column means the end of the line, so callers can append without knowing the
    // line's length.
    if (column < 0) {
        QTest::keyClick(box, Qt::Key_End);
        return;
    }
    // Each Right press moves the caret one character along the line from column 0.
    for (int i = 0; i < column; ++i)
        QTest::keyClick(box, Qt::Key_Right);
}

// Selects line `line` of the box, as Home and Shift+End do.
void selectLine(NameBox *box, int line)
{
    // Shift+End stops before the line break, so the selection covers only this line's text and a
    // paste over it replaces that one line.
    caretTo(box, line, 0);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
}

// The folder's file names, as tree() lists them for files whose contents are their names.
QStringList treeOf(const QStringList &originals, const std::map<QString, QString> &renamed)
{
    // Builds each entry as "new name = contents". The contents are the original name because
    // createNamedFiles writes each name into its file. Example: originals {"a", "b"} with renamed
    // {a → "z"} gives "b = b" and "z = a" after sorting.
    QStringList out;
    for (const QString &name : originals) {
        // A name with no entry in `renamed` is expected to keep its own name.
        const auto found = renamed.find(name);
        out.append((found != renamed.end() ? found->second : name) + QStringLiteral(" = ") + name);
    }
    // Sorting makes the result independent of the order of `originals`.
    out.sort();
    return out;
}

// Where line `line`, column `column` of the box lies in its document.
int positionOf(const NameBox *box, int line, int column)
{
    // findBlockByNumber gives the line's block, and position() is the document offset of its first
    // character, so adding the column gives the absolute caret position.
    return box->document()->findBlockByNumber(line).position() + column;
}

// Sends an input-method event with `preedit` as the composing text and `commit` as the committed
// text. The commit replaces `replacementLength` characters starting `replacementStart` characters
// from the caret, so a negative start reaches back before the caret. sendEvent delivers it at
// once, so the box has handled it when this returns.
void sendInput(NameBox *box, const QString &preedit, const QString &commit, int replacementStart = 0,
               int replacementLength = 0)
{
    // The attribute list is left empty.
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit, replacementStart, replacementLength);
    QApplication::sendEvent(box, &event);
}

// Each file holds its own name as contents, so after a rename treeOf and tree() can still tell
// which file each name came from.
void createNamedFiles(const TestDir &dir, const QStringList &names)
{
    for (const QString &name : names)
        dir.createFile(name, name.toUtf8());
}

} // namespace

class TypingFixture : public WindowFixture
{
protected:
    NameBox *box() const { return window->txtNewNames; }

    // The window is shown and waited on before the box takes focus, so the key events that follow
    // act on a visible, focused box.
    void startShown()
    {
        start();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        box()->setFocus();
    }

    // Clicks "Rename files" and says OK to the confirmation and to every failure prompt.
    void renameAll(int failures = 0)
    {
        // All answers are queued before the click because the boxes appear during it: first the
        // confirmation, then one per failure prompt. For "/", failures is 1, so two Oks are queued
        // and two messages are expected.
        answer({MessageAnswer::Ok});
        for (int i = 0; i < failures; ++i)
            answer({MessageAnswer::Ok});
        QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    }
};

// --- One character typed at the end of a line on the second page ---------------------------

class TypedCharacter : public TypingFixture, public ::testing::WithParamInterface<QString>
{
};

TEST_P(TypedCharacter, StaysOnItsLineAndBecomesTheNameOnDisk)
{
    const QString typed = GetParam();
    // Fifty files make at least three pages of 21 lines. Row 24 is "f00025.txt", as the
    // expectation below shows.
    const QStringList files = numbered(QStringLiteral("f%1.txt"), 50);
    createNamedFiles(a, files);
    startShown();
    pressKey(Qt::Key_PageDown);
    // A page holds 21 lines, so PageDown from the first page starts the view at row 21.
    ASSERT_EQ(window->Offset, 21);

    caretTo(box(), 3);
    typeText(box(), typed);

    const QString expected = QStringLiteral("f00025.txt") + typed;
    // Typing any character, including ones that are not letters, must not scroll: both the offset
    // and the scroll bar stay at 21.
    EXPECT_EQ(window->Offset, 21);
    EXPECT_EQ(window->vscOffset->value(), 21);
    QStringList page = files.mid(21, 21);
    page[3] = expected;
    EXPECT_EQ(newLines(), page);

    // Paging away and back before NewNames is read shows that the typed line was kept for row 24
    // only, and that the other 49 rows still hold their names.
    pressKey(Qt::Key_PageDown);
    pressKey(Qt::Key_PageUp);
    for (int row = 0; row < 50; ++row)
        EXPECT_EQ(window->NewNames[size_t(row)], row == 24 ? expected : files.at(row)) << row;

    // A name containing "/" cannot be made on disk, so that row's rename fails with a prompt and
    // the folder stays unchanged.
    const bool refused = typed == QStringLiteral("/");
    renameAll(refused ? 1 : 0);
    const QStringList shown = messages();
    // One message is the confirmation. A refused character adds the failure prompt, for two.
    EXPECT_EQ(shown.size(), refused ? 2 : 1) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tree(a.path()), treeOf(files, refused ? std::map<QString, QString>{}
                                                    : std::map<QString, QString>{{files.at(24), expected}}));
}

// Gives 95 printable ASCII characters (0x20 to 0x7E) and four others, for 99 cases. The last of
// them lies outside the Basic Multilingual Plane and takes two UTF-16 units in a QString.
QStringList typedCharacters()
{
    QStringList characters;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        characters.append(QString(QChar(c)));
    characters << QStringLiteral("é") << QStringLiteral("ß") << QStringLiteral("€")
               << QString::fromUcs4(U"\U0001D11E");
    return characters;
}

INSTANTIATE_TEST_SUITE_P(EveryPrintableCharacter, TypedCharacter, ::testing::ValuesIn(typedCharacters()),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             // Names each case by its first code point in lowercase hex, so "a"
                             // becomes "U61". toUcs4 joins a surrogate pair into one code point,
                             // so every case gets a distinct name.
                             return "U" + QString::number(info.param.toUcs4().value(0), 16).toStdString();
                         });

// --- Keys and pastes that would add or remove lines ---------------------------------------

struct LineEdit {
    // Used both as the test name and by PrintTo.
    const char *label;
    // Performs the keys or pastes on the box of the first page.
    std::function<void(NameBox *)> edit;
    std::map<int, QString> lines; // the lines of the first page that the edit changes
};

// Lets gtest print a failing case by its label rather than as raw struct bytes.
void PrintTo(const LineEdit &edit, std::ostream *os)
{
    *os << edit.label;
}

class LineStructure : public TypingFixture, public ::testing::WithParamInterface<LineEdit>
{
};

TEST_P(LineStructure, KeepsEveryLineBesideItsRowThroughUndoRedoAndTheRename)
{
    const LineEdit &c = GetParam();
    // Thirty files fill the 21-line first page and leave nine rows beyond it, which a paste of too
    // many lines must not reach.
    const QStringList files = numbered(QStringLiteral("n%1.txt"), 30);
    createNamedFiles(a, files);
    startShown();
    const QStringList original = newLines();

    c.edit(box());
    // The expected page is the original one with only the lines named by the case replaced.
    QStringList edited = original;
    for (const auto &[line, text] : c.lines)
        edited[line] = text;
    EXPECT_EQ(newLines(), edited);

    // Undo step by step back to the page as drawn, and redo to the edit: always 21 lines.
    QString before;
    // Presses Ctrl+Z until the text stops changing, at most 100 times. `before` starts empty, so
    // at least one press happens. After each single step the page must still have 21 lines, so no
    // undo step may add or drop a line.
    for (int i = 0; i < 100 && before != box()->text(); ++i) {
        before = box()->text();
        QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(newLines().size(), 21) << box()->text().toStdString();
    }
    EXPECT_EQ(newLines(), original);
    // Cleared so that the redo loop below also runs at least once.
    before.clear();
    for (int i = 0; i < 100 && before != box()->text(); ++i) {
        before = box()->text();
        // Ctrl+Shift+Z redoes, one step per press, until nothing changes.
        QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(newLines().size(), 21) << box()->text().toStdString();
    }
    EXPECT_EQ(newLines(), edited);

    renameAll();
    EXPECT_EQ(messages().size(), 1);
    // The first page starts at row 0, so a line index is also the index of the file it renames.
    std::map<QString, QString> renamed;
    for (const auto &[line, text] : c.lines)
        renamed[files.at(line)] = text;
    EXPECT_EQ(tree(a.path()), treeOf(files, renamed));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, LineStructure,
    ::testing::Values(
        LineEdit{"EnterOnAMiddleLine",
                 [](NameBox *box) {
                     caretTo(box, 2, 3);
                     typeText(box, QStringLiteral("X"));
                     QTest::keyClick(box, Qt::Key_Return);
                     typeText(box, QStringLiteral("Y"));
                     QTest::keyClick(box, Qt::Key_Enter, Qt::ShiftModifier);
                     typeText(box, QStringLiteral("Z"));
                 },
                 {{2, QStringLiteral("n00X003.txt")}, {3, QStringLiteral("Yn00004.txt")},
                  {4, QStringLiteral("Zn00005.txt")}}},
        LineEdit{"EnterOnTheLastLine",
                 [](NameBox *box) {
                     // On the last line of the page, Return moves nowhere, so B lands right after
                     // A.
                     caretTo(box, 20);
                     typeText(box, QStringLiteral("A"));
                     QTest::keyClick(box, Qt::Key_Return);
                     typeText(box, QStringLiteral("B"));
                 },
                 {{20, QStringLiteral("n00021.txtAB")}}},
        LineEdit{"BackspaceAtALineStart",
                 [](NameBox *box) {
                     caretTo(box, 3, 0);
                     QTest::keyClick(box, Qt::Key_Backspace);
                     QTest::keyClick(box, Qt::Key_Backspace, Qt::ControlModifier);
                     typeText(box, QStringLiteral("Z"));
                 },
                 {{3, QStringLiteral("Zn00004.txt")}}},
        LineEdit{"DeleteAtALineEnd",
                 [](NameBox *box) {
                     caretTo(box, 2);
                     QTest::keyClick(box, Qt::Key_Delete);
                     QTest::keyClick(box, Qt::Key_Delete, Qt::ControlModifier);
                     typeText(box, QStringLiteral("Q"));
                 },
                 {{2, QStringLiteral("n00003.txtQ")}}},
        LineEdit{"ASelectionAcrossThreeLinesTypedOver",
                 [](NameBox *box) {
                     caretTo(box, 4, 4);
                     QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
                     QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
                     typeText(box, QStringLiteral("W"));
                     caretTo(box, 5);
                     typeText(box, QStringLiteral("middle.txt"));
                 },
                 {{4, QStringLiteral("n000W")}, {5, QStringLiteral("middle.txt")},
                  {6, QStringLiteral("07.txt")}}},
        LineEdit{"ASelectionAcrossLinesDeletedAndCut",
                 [](NameBox *box) {
                     caretTo(box, 8, 3);
                     QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
                     QTest::keyClick(box, Qt::Key_Delete);
                     caretTo(box, 11, 4);
                     QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
                     QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
                 },
                 {{8, QStringLiteral("n00")}, {9, QStringLiteral("010.txt")},
                  {11, QStringLiteral("n000")}, {12, QStringLiteral("13.txt")}}},
        LineEdit{"APasteOfThreeLines",
                 [](NameBox *box) {
                     selectLine(box, 7);
                     pasteText(box, QStringLiteral("p1.txt\r\np2.txt\r\np3.txt"));
                 },
                 {{7, QStringLiteral("p1.txt")}, {8, QStringLiteral("p2.txt")},
                  {9, QStringLiteral("p3.txt")}}},
        LineEdit{"APasteIntoALineWithBareCarriageReturns",
                 [](NameBox *box) {
                     caretTo(box, 10, 1);
                     pasteText(box, QStringLiteral("r1\rr2.txt\rr3.txt"));
                 },
                 {{10, QStringLiteral("nr100011.txt")}, {11, QStringLiteral("r2.txt")},
                  {12, QStringLiteral("r3.txt")}}},
        LineEdit{"APasteOfThirtyLines",
                 [](NameBox *box) {
                     selectLine(box, 0);
                     // Only the first 21 pasted lines fit the page. The other nine are dropped, so
                     // rows 21 to 29 keep their names on disk.
                     pasteText(box, numbered(QStringLiteral("c%1.txt"), 30).join(QLatin1Char('\n')));
                 },
                 [] {
                     std::map<int, QString> lines;
                     const QStringList pasted = numbered(QStringLiteral("c%1.txt"), 21);
                     for (int i = 0; i < 21; ++i)
                         lines[i] = pasted.at(i);
                     return lines;
                 }()},
        LineEdit{"APasteOfNamesWithTheirLineEnding",
                 [](NameBox *box) {
                     caretTo(box, 0, 0);
                     pasteText(box, QStringLiteral("X\r\n"));
                     caretTo(box, 4, 0);
                     pasteText(box, QStringLiteral("Y\n"));
                     selectLine(box, 8);
                     pasteText(box, QStringLiteral("p.txt\r\nq.txt\r\n"));
                 },
                 {{0, QStringLiteral("Xn00001.txt")}, {4, QStringLiteral("Yn00005.txt")},
                  {8, QStringLiteral("p.txt")}, {9, QStringLiteral("q.txt")}}},
        LineEdit{"ACtrlLetterOverASelectionAcrossLinesTypesNothing",
                 [](NameBox *box) {
                     caretTo(box, 2, 1);
                     QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
                     QTest::keyClick(box, Qt::Key_K, Qt::ControlModifier);
                     QTest::keyClick(box, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
                     QTest::keyClick(box, Qt::Key_Right);
                     typeText(box, QStringLiteral("k"));
                 },
                 {{3, QStringLiteral("nk00004.txt")}}},
        // Paths by which line breaks once reached the page without a key that makes one.
        LineEdit{"ATypedLineOrParagraphSeparatorMovesOnAsEnterDoes",
                 [](NameBox *box) {
                     caretTo(box, 2);
                     // U+2028 moves the caret to the start of the next line without entering text.
                     // U+2029 on the last line moves nowhere, so E and F end up side by side.
                     typeText(box, QStringLiteral("\u2028Q"));
                     caretTo(box, 20);
                     typeText(box, QStringLiteral("E\u2029F"));
                 },
                 {{3, QStringLiteral("Qn00004.txt")}, {20, QStringLiteral("n00021.txtEF")}}},
        LineEdit{"APasteHoldingTheBoxsFrameMarks",
                 [](NameBox *box) {
                     caretTo(box, 3, 0);
                     // Each of these marks acts as a line break in a paste: the text after the
                     // mark overwrites the next line. A trailing mark, as after W, adds nothing.
                     pasteText(box, QStringLiteral("X\uFDD0Y"));
                     caretTo(box, 9, 0);
                     pasteText(box, QStringLiteral("V\uFDD1W\uFDD1"));
                 },
                 {{3, QStringLiteral("Xn00004.txt")}, {4, QStringLiteral("Y")},
                  {9, QStringLiteral("Vn00010.txt")}, {10, QStringLiteral("W")}}},
        LineEdit{"InputMethodReplacementsAcrossALineBreakAreTakenBack",
                 [](NameBox *box) {
                     caretTo(box, 5, 0);
                     sendInput(box, {}, {}, -1, 1); // delete the text before the caret
                     EXPECT_EQ(box->textCursor().position(), positionOf(box, 5, 0));
                     // This replacement also crosses the break, so neither the deletion nor the Z
                     // is applied.
                     sendInput(box, {}, QStringLiteral("Z"), -2, 2);
                     EXPECT_EQ(box->textCursor().position(), positionOf(box, 5, 0));
                     sendInput(box, {}, QStringLiteral("Z"), 0, 3);
                 },
                 {{5, QStringLiteral("Z006.txt")}}},
        LineEdit{"CompositionOverASelectionAcrossLines",
                 [](NameBox *box) {
                     caretTo(box, 2, 1);
                     QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
                     sendInput(box, QStringLiteral("k"), {});
                     sendInput(box, {}, QStringLiteral("k"));
                     caretTo(box, 6, 1);
                     QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
                     sendInput(box, QStringLiteral("p"), QStringLiteral("a\nb"));
                     sendInput(box, {}, QStringLiteral("q"));
                 },
                 {{2, QStringLiteral("nk")}, {3, QStringLiteral("00004.txt")}, {6, QStringLiteral("na")},
                  {7, QStringLiteral("bq")}}},
        LineEdit{"AnAssistiveToolInsertingALineSeparatorAfterTyping",
                 [](NameBox *box) {
                     caretTo(box, 1);
                     typeText(box, QStringLiteral("abc"));
                     const int caret = box->textCursor().position();
                     QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
                     ASSERT_TRUE(accessible && accessible->editableTextInterface());
                     accessible->editableTextInterface()->insertText(caret, QStringLiteral("\u2028"));
                     accessible->editableTextInterface()->deleteText(positionOf(box, 3, 1), positionOf(box, 4, 1));
                     EXPECT_EQ(box->textCursor().position(), caret);
                 },
                 {{1, QStringLiteral("n00002.txtabc")}}}),
    [](const ::testing::TestParamInfo<LineEdit> &info) { return std::string(info.param.label); });

// --- The case that was reported ------------------------------------------------------------

TEST_F(TypingFixture, AStrayEnterAfterNumberingRenamesEveryFileToItsOwnNumber)
{
    const QStringList files{QStringLiteral("Alpha.mp3"), QStringLiteral("Bravo.mp3"),
                            QStringLiteral("Charlie.mp3"), QStringLiteral("Delta.mp3"),
                            QStringLiteral("Echo.mp3")};
    createNamedFiles(a, files);
    startShown();
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    window->tabMain->setCurrentIndex(2);
    QTest::mouseClick(window->cmdAddNumbers, Qt::LeftButton);
    // The button click took focus, so it is given back to the box before the keys.
    box()->setFocus();
    caretTo(box(), 1);
    // A Return after numbering must not shift names down a row, so each file still gets its own
    // number.
    QTest::keyClick(box(), Qt::Key_Return);

    renameAll();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(tree(a.path()), treeOf(files, {{files[0], QStringLiteral("1Alpha.mp3")},
                                             {files[1], QStringLiteral("2Bravo.mp3")},
                                             {files[2], QStringLiteral("3Charlie.mp3")},
                                             {files[3], QStringLiteral("4Delta.mp3")},
                                             {files[4], QStringLiteral("5Echo.mp3")}}));
}

// --- The page store ------------------------------------------------------------------------

TEST_F(TypingFixture, AnEmptiedPageStoresNothingAndIsDrawnAgainWithItsNames)
{
    const QStringList files = numbered(QStringLiteral("e%1.txt"), 5);
    createNamedFiles(a, files);
    startShown();
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_Delete);
    // Deleting everything keeps 21 lines, all of them empty.
    ASSERT_EQ(newLines(), QStringList(21, QString()));
    // An emptied line is marked unchanged rather than as a rename to nothing.
    EXPECT_EQ(window->Label5->marks(), QStringList(21, PageGutter::kUnchanged));

    // PageDown redraws the page. Empty lines were not stored, so the names come back and NewNames
    // still holds the originals.
    pressKey(Qt::Key_PageDown);
    EXPECT_EQ(newLines(), padded(files));
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(window->NewNames[size_t(row)], files.at(row));

    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_Backspace);
    renameAll();
    EXPECT_EQ(messages().size(), 1);
    // Renaming from an emptied page changes no file, and only the confirmation is shown.
    EXPECT_EQ(tree(a.path()), treeOf(files, {}));
}

TEST_F(TypingFixture, TextTypedBeforeHideFileExtIsToggledIsKept)
{
    const QStringList files{QStringLiteral("photo.jpeg"), QStringLiteral("README"), QStringLiteral("song.mp3")};
    createNamedFiles(a, files);
    startShown();
    caretTo(box(), 2, 0);
    typeText(box(), QStringLiteral("new "));
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    // The typed "new " survives hiding the extension, and README, which has no extension, is shown
    // as it is.
    EXPECT_EQ(newLines(), padded({QStringLiteral("photo"), QStringLiteral("README"), QStringLiteral("new song")}));

    box()->setFocus();
    caretTo(box(), 0);
    typeText(box(), QStringLiteral("2"));
    // Showing extensions again puts each one back after the edited name.
    QTest::mouseClick(window->chkHideExt, Qt::LeftButton);
    EXPECT_EQ(newLines(),
              padded({QStringLiteral("photo2.jpeg"), QStringLiteral("README"), QStringLiteral("new song.mp3")}));

    renameAll();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(tree(a.path()), treeOf(files, {{files[0], QStringLiteral("photo2.jpeg")},
                                             {files[2], QStringLiteral("new song.mp3")}}));
}

// --- Input methods -----------------------------------------------------------------------

TEST_F(TypingFixture, InputMethodTextIsTypedTextAndNeverAPageKey)
{
    const QStringList files = numbered(QStringLiteral("f%1.txt"), 50);
    createNamedFiles(a, files);
    startShown();
    pressKey(Qt::Key_PageDown);
    caretTo(box(), 0);

    // An accent being composed and then committed must be taken as typed text. The committed "!"
    // and '"' must not move the page either.
    QInputMethodEvent composing(QStringLiteral("\u00B4"), {});
    QApplication::sendEvent(box(), &composing);
    QInputMethodEvent accent;
    accent.setCommitString(QStringLiteral("\u00E9!\""));
    QApplication::sendEvent(box(), &accent);
    EXPECT_EQ(window->Offset, 21);
    EXPECT_EQ(newLines()[0], QStringLiteral("f00022.txt\u00E9!\""));

    // Committed text with a line break goes in as a paste would.
    caretTo(box(), 19);
    QInputMethodEvent twoLines;
    twoLines.setCommitString(QStringLiteral("a\nb\nc"));
    QApplication::sendEvent(box(), &twoLines);
    EXPECT_EQ(newLines().size(), 21);
    EXPECT_EQ(newLines()[19], QStringLiteral("f00041.txta"));
    EXPECT_EQ(newLines()[20], QStringLiteral("b"));
}

// --- Keys that move the page -------------------------------------------------------------

TEST(NameBoxKeys, OnlyThePageKeysGiveThePageKeyCodes)
{
    // Each entry pairs a key and its text with the code keyCodeOf must give. Only PageUp and
    // PageDown give the page codes. Letters and digits give their own key, and a dead key or
    // unknown key gives 0, even when its text is "!".
    const struct {
        int key;
        QString text;
        int code;
    } keys[] = {
        {Qt::Key_PageUp, {}, NameBox::kPageUp},
        {Qt::Key_PageDown, {}, NameBox::kPageDown},
        {Qt::Key_Exclam, QStringLiteral("!"), 0},
        {Qt::Key_QuoteDbl, QStringLiteral("\""), 0},
        {Qt::Key_A, QStringLiteral("a"), Qt::Key_A},
        {Qt::Key_5, QStringLiteral("5"), Qt::Key_5},
        {Qt::Key_Dead_Acute, {}, 0},
        {Qt::Key_unknown, QStringLiteral("!"), 0},
    };
    for (const auto &k : keys) {
        // Every entry is checked with no modifier, with Ctrl and with Shift, 24 checks in all, so
        // the code never depends on a modifier.
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
              Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            const QKeyEvent event(QEvent::KeyPress, k.key, modifiers, k.text);
            EXPECT_EQ(NameBox::keyCodeOf(&event), k.code) << k.key;
        }
    }
}
