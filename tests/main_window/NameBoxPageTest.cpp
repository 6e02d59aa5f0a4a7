// The New Names box pages its caret itself, and draws a new page with the document's own
// setPlainText: its caret, its scrolling, its drawing and its undo must be what a plain
// QPlainTextEdit of the same size, given the same text, would show.
#include "PageLines.h"
#include "UserInput.h"
#include "WindowFixture.h"

#include "main_window/NameBox.h"
#include "main_window/WindowFonts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QInputMethodEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

using namespace tolvane;

namespace {

// A plain box set up as the name boxes are.
void likeANameBox(QPlainTextEdit *box)
{
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setWordWrapMode(QTextOption::NoWrap);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->document()->setDocumentMargin(1);
}

// lineCount lines of different lengths, one of them long enough to scroll sideways.
QString pageOf(int lineCount)
{
    QStringList lines;
    for (int i = 0; i < lineCount; ++i)
        lines.append(i == 5 ? QString(120, QLatin1Char('w')) : QStringLiteral("track %1 - artist.mp3").arg(i * 37 % 101).left(4 + i % 19));
    return lines.join(QStringLiteral("\r\n"));
}

struct Caret {
    int position, anchor, scrolledRight, scrolledDown;

    bool operator==(const Caret &) const = default;
};

void PrintTo(const Caret &caret, std::ostream *out)
{
    *out << "position " << caret.position << ", anchor " << caret.anchor << ", scrolled right "
         << caret.scrolledRight << ", scrolled down " << caret.scrolledDown;
}

Caret caretOf(const QPlainTextEdit &box)
{
    return {box.textCursor().position(), box.textCursor().anchor(), box.horizontalScrollBar()->value(),
            box.verticalScrollBar()->value()};
}

// Puts the caret at (line, column) with the anchor at (anchorLine, column 0) when
// anchorLine >= 0, the view scrolled to show it.
void placeCaret(QPlainTextEdit *box, int line, int column, int anchorLine)
{
    QTextCursor cursor(box->document());
    if (anchorLine >= 0)
        cursor.setPosition(box->document()->findBlockByNumber(anchorLine).position());
    const QTextBlock block = box->document()->findBlockByNumber(line);
    cursor.setPosition(block.position() + std::min(column, block.length() - 1),
                       anchorLine >= 0 ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    box->setTextCursor(cursor);
}

struct PageKeyCase {
    const char *name;
    int lines;         // lines of text
    int linesShown;    // the box's height in lines (a fraction shows part of a line)
    double extraLines; // added to the height, in lines
    int line, column, anchorLine;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
};

void PrintTo(const PageKeyCase &c, std::ostream *out)
{
    *out << c.name;
}

class NameBoxPageKeys : public ::testing::TestWithParam<PageKeyCase>
{
};

TEST_P(NameBoxPageKeys, MoveTheCaretAsAPlainBoxOfTheSameSizeDoes)
{
    const PageKeyCase &c = GetParam();
    NameBox own;
    QPlainTextEdit plain;
    likeANameBox(&plain);
    plain.setFont(own.font());
    const QFontMetricsF metrics(own.font());
    const int height = int(std::ceil((c.linesShown + c.extraLines) * metrics.lineSpacing() + 2 + own.horizontalScrollBar()->sizeHint().height()));
    for (QPlainTextEdit *box : {static_cast<QPlainTextEdit *>(&own), &plain}) {
        box->resize(200, height);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    }
    own.setText(pageOf(c.lines));
    QString plainText = pageOf(c.lines);
    plain.setPlainText(plainText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    placeCaret(&own, c.line, c.column, c.anchorLine);
    placeCaret(&plain, c.line, c.column, c.anchorLine);
    ASSERT_EQ(caretOf(own), caretOf(plain));
    for (size_t k = 0; k < c.keys.size(); ++k) {
        QTest::keyClick(&own, c.keys[k].first, c.keys[k].second);
        QTest::keyClick(&plain, c.keys[k].first, c.keys[k].second);
        EXPECT_EQ(caretOf(own), caretOf(plain)) << "after key " << k + 1;
        EXPECT_EQ(own.textCursor().selectedText(), plain.textCursor().selectedText()) << "after key " << k + 1;
    }
}

const auto kDown = std::pair{Qt::Key_PageDown, Qt::KeyboardModifiers()};
const auto kUp = std::pair{Qt::Key_PageUp, Qt::KeyboardModifiers()};
const auto kShiftDown = std::pair{Qt::Key_PageDown, Qt::KeyboardModifiers(Qt::ShiftModifier)};
const auto kShiftUp = std::pair{Qt::Key_PageUp, Qt::KeyboardModifiers(Qt::ShiftModifier)};
const auto kCtrlDown = std::pair{Qt::Key_PageDown, Qt::KeyboardModifiers(Qt::ControlModifier)};
const auto kEnd = std::pair{Qt::Key_End, Qt::KeyboardModifiers()};

INSTANTIATE_TEST_SUITE_P(
    Cases, NameBoxPageKeys,
    ::testing::Values(
        PageKeyCase{"PageFitsCaretAtStart", 21, 21, 0.2, 0, 0, -1, {kDown, kDown, kUp, kUp}},
        PageKeyCase{"PageFitsCaretInsideALine", 21, 21, 0.2, 3, 7, -1, {kDown, kUp, kDown}},
        PageKeyCase{"PageFitsCaretPastAShortLine", 21, 21, 0.2, 8, 11, -1, {kDown, kUp}},
        PageKeyCase{"PageFitsCaretFarRightOnTheLongLine", 21, 21, 0.2, 5, 110, -1, {kDown, kUp, kDown}},
        PageKeyCase{"PageFitsSelectingDownThenUp", 21, 21, 0.2, 4, 2, -1, {kShiftDown, kShiftUp, kShiftUp}},
        PageKeyCase{"PageFitsWithASelectionAlready", 21, 21, 0.2, 9, 3, 2, {kShiftDown, kDown, kShiftUp}},
        PageKeyCase{"PageFitsControlPageDown", 21, 21, 0.2, 2, 2, -1, {kCtrlDown, kUp}},
        PageKeyCase{"PageFitsExactly", 21, 21, 0.0, 10, 4, -1, {kDown, kEnd, kUp, kDown}},
        PageKeyCase{"LastLineCutShortScrolls", 21, 20, 0.5, 0, 3, -1, {kDown, kDown, kUp, kShiftUp, kUp}},
        PageKeyCase{"MuchShorterBox", 21, 8, 0.0, 1, 1, -1, {kDown, kShiftDown, kDown, kUp, kUp, kUp}},
        PageKeyCase{"ShortText", 3, 21, 0.2, 1, 2, -1, {kDown, kUp, kShiftDown}},
        PageKeyCase{"OneLine", 1, 21, 0.2, 0, 3, -1, {kDown, kShiftUp}}),
    [](const ::testing::TestParamInfo<PageKeyCase> &info) { return std::string(info.param.name); });

// Draws a box into an image as it stands.
QImage drawn(QWidget *box)
{
    return box->grab().toImage();
}

TEST(NameBoxText, DrawsANewPageAsAPlainBoxDrawsItAndForgetsTheOldOnesEdits)
{
    NameBox own;
    QPlainTextEdit plain;
    likeANameBox(&plain);
    plain.setFont(own.font());
    for (QPlainTextEdit *box : {static_cast<QPlainTextEdit *>(&own), &plain}) {
        box->resize(240, 200);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    }
    own.setFocus();
    own.setText(pageOf(21));
    QTest::keyClick(&own, Qt::Key_End);
    QTest::keyClicks(&own, QStringLiteral("typed"));
    ASSERT_TRUE(own.document()->isModified());
    ASSERT_TRUE(own.document()->isUndoAvailable());

    own.setText(QStringLiteral("first\r\nsecond\r\n\r\nfourth"));
    plain.setPlainText(QStringLiteral("first\nsecond\n\nfourth"));
    EXPECT_EQ(own.text(), QStringLiteral("first\r\nsecond\r\n\r\nfourth"));
    EXPECT_FALSE(own.document()->isModified());
    EXPECT_FALSE(own.document()->isUndoAvailable());
    EXPECT_FALSE(own.document()->isRedoAvailable());
    EXPECT_EQ(caretOf(own), caretOf(plain));
    EXPECT_EQ(drawn(own.viewport()), drawn(plain.viewport()));

    // Undo has nothing to take back: the page stays as it was drawn.
    QTest::keyClick(&own, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(own.text(), QStringLiteral("first\r\nsecond\r\n\r\nfourth"));
    // An edit after the new page marks it modified, so the same page is drawn again over it.
    QTest::keyClicks(&own, QStringLiteral("x"));
    EXPECT_TRUE(own.document()->isModified());
    own.setText(QStringLiteral("first\r\nsecond\r\n\r\nfourth"));
    EXPECT_EQ(own.text(), QStringLiteral("first\r\nsecond\r\n\r\nfourth"));
}

// In the window's fixed-pitch font every page looks as a plain box given the same text draws
// it: plain names, and names that need shaping (a joining script, a combining mark), whether
// the page comes with them or they are typed, pasted or being composed into a plain page.
TEST(NameBoxText, DrawsEveryPageAsAPlainBoxInTheWindowsFontDoes)
{
    NameBox own;
    QPlainTextEdit plain;
    likeANameBox(&plain);
    own.setFont(WindowFonts::fixedFont());
    plain.setFont(own.font());
    for (QPlainTextEdit *box : {static_cast<QPlainTextEdit *>(&own), &plain}) {
        box->resize(300, 120);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    }
    const auto drawnAlike = [&] {
        // The caret that typing shows (with its flag beside text written right to left) goes,
        // as when the box loses the focus: the plain box shows none.
        QFocusEvent focusOut(QEvent::FocusOut);
        QApplication::sendEvent(&own, &focusOut);
        plain.setPlainText(own.document()->toPlainText());
        return drawn(own.viewport()) == drawn(plain.viewport());
    };
    const QString plainPage = QStringLiteral("track 12 - artist.mp3\r\nfinal.txt\r\ncaf\u00e9 \u00bd.txt\r\n-> == www");
    own.setText(plainPage);
    EXPECT_TRUE(drawnAlike());

    own.setText(QStringLiteral("track 12 - artist.mp3\r\n\u0633\u0644\u0627\u0645.txt\r\nCafe\u0301.txt"));
    EXPECT_TRUE(drawnAlike());

    for (const QString &typed : {QStringLiteral("\u0633\u0644\u0627\u0645"), QStringLiteral("e\u0301")}) {
        own.setText(plainPage);
        own.setFocus();
        QTest::keyClick(&own, Qt::Key_End);
        typeText(&own, typed);
        EXPECT_TRUE(drawnAlike()) << typed.toStdString();

        own.setText(plainPage);
        QTest::keyClick(&own, Qt::Key_Down);
        pasteText(&own, typed);
        EXPECT_TRUE(drawnAlike()) << typed.toStdString();
    }

    // Text an input method is still composing is drawn in the page before it is typed.
    own.setText(plainPage);
    plain.setPlainText(own.document()->toPlainText());
    QInputMethodEvent composing(QStringLiteral("\u0633\u0644\u0627\u0645"), {});
    QApplication::sendEvent(&own, &composing);
    QApplication::sendEvent(&plain, &composing);
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(&own, &focusOut);
    EXPECT_EQ(drawn(own.viewport()), drawn(plain.viewport()));
}

// The window's own box, sized and given its font by the window: Page Down and Page Up move
// its caret as a plain box of that size moves it.
TEST_F(WindowFixture, PageKeysInTheNewNamesBoxMoveTheCaretAsAPlainBoxOfItsSizeDoes)
{
    QStringList names;
    for (int i = 0; i < 70; ++i)
        names.append(QStringLiteral("file %1.txt").arg(i, 2, 10, QLatin1Char('0')));
    a.createFiles(names);
    start();
    NameBox *own = window->txtNewNames;
    QPlainTextEdit plain;
    likeANameBox(&plain);
    plain.setFont(own->font());
    plain.resize(own->size());
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    // Each key moves the page, so the box is given its new page, caret at the start, before
    // it handles the key: the plain box gets the same page, then the key.
    for (const auto &key : {kDown, kShiftDown, kUp, kShiftUp, kCtrlDown}) {
        const int offset = window->vscOffset->value();
        pressKey(key.first, key.second);
        ASSERT_NE(window->vscOffset->value(), offset);
        QString page = own->text();
        plain.setPlainText(page.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QTest::keyClick(&plain, key.first, key.second);
        EXPECT_EQ(caretOf(*own), caretOf(plain)) << "key " << key.first << " with " << key.second;
        EXPECT_EQ(own->textCursor().selectedText(), plain.textCursor().selectedText());
    }
}

} // namespace

// Where two drawings of the window differ, as "x,y wxh" in window pixels; empty when alike.
std::string differingArea(const QImage &one, const QImage &other)
{
    if (one == other)
        return {};
    if (one.size() != other.size())
        return "sizes differ";
    QRect area;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y))
                area |= QRect(x, y, 1, 1);
        }
    }
    if (area.isNull())
        return {};
    return QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()).toStdString();
}

// The page scroll bar and the marks redraw only what changed when a page key is pressed:
// after each key, the window on screen must be what drawing it whole gives.
TEST_F(WindowFixture, PagingLeavesTheScreenAsDrawingItWholeWould)
{
    a.createFiles(numbered(QStringLiteral("track %1.mp3"), 300));
    // A blinking caret would make two drawings of the same state differ.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto restoreFlashTime = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
    start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    window->txtNewNames->setFocus();
    QScreen *screen = window->screen();
    const auto onScreen = [&] {
        QApplication::processEvents();
        return screen->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto drawnWhole = [&] {
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    drawnWhole();

    struct Step {
        const char *what;
        Qt::Key key;
        int times;
    };
    const Step steps[] = {{"down", Qt::Key_PageDown, 4}, {"up", Qt::Key_PageUp, 2}, {"typed", Qt::Key_X, 1},
                          {"down to the end", Qt::Key_PageDown, 50}, {"up from the end", Qt::Key_PageUp, 1},
                          {"up to the start", Qt::Key_PageUp, 50}, {"down from the start", Qt::Key_PageDown, 1}};
    for (const Step &step : steps) {
        for (int i = 0; i < step.times; ++i) {
            pressKey(step.key);
            const QImage shown = onScreen();
            ASSERT_EQ(differingArea(shown, drawnWhole()), "") << step.what << ", key " << i + 1 << ", first row " << window->Offset;
        }
    }
    EXPECT_EQ(window->Offset, 21);

    // In a font too large for the page to fit, the box scrolls as the caret goes down its
    // lines, and the marks must follow their lines.
    QFont large = window->txtNewNames->font();
    if (large.pixelSize() > 0)
        large.setPixelSize(large.pixelSize() * 2);
    else
        large.setPointSizeF(large.pointSizeF() * 2);
    window->txtNewNames->setFont(large);
    pressKey(Qt::Key_Home, Qt::ControlModifier);
    drawnWhole();
    for (int line = 1; line < 21; ++line) {
        pressKey(Qt::Key_Down);
        const QImage shown = onScreen();
        ASSERT_EQ(differingArea(shown, drawnWhole()), "") << "caret on line " << line;

    }
    EXPECT_GT(window->txtNewNames->verticalScrollBar()->value(), 0);
}
