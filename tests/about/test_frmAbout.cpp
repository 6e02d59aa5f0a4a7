/*
 * Checks the About/Help window from outside: the help text it builds, its fixed size at two system
 * font sizes, its focus order, and how Close and Escape get rid of it. Most tests open the window
 * as the main window does, with Qt::WA_DeleteOnClose, and hold it in a QPointer. Once
 * flushDeletes() has run the deferred delete, a closed window reads as null. The text test splits
 * frmAbout::text() on CRLF and checks lines by index, so where each added line sits is part of
 * what it fixes. The font test sets the system font through SystemFontSize before it builds the
 * window, because it reads the size right after construction.
 */
#include "about/frmAbout.h"

#include "SystemFont.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;
using tolvane::frmAbout;

namespace {

// Splits on CRLF only. A lone CR or LF would stay inside one element and shift no index, so the
// text test also checks that no line holds either.
QStringList helpLines(const frmAbout &about)
{
    return about.text().split(u"\r\n"_s);
}

// Runs the deferred deletes that Qt::WA_DeleteOnClose leaves behind.
void flushDeletes()
{
    // Sending the posted DeferredDelete events now is what lets the QPointer checks after a close
    // see null. Without it, the window would live on until the event loop next ran.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the window the way the main window does.
QPointer<frmAbout> openAbout()
{
    // The window has no parent. WA_DeleteOnClose makes close() schedule its deletion, and the
    // QPointer turns null once that deletion runs.
    QPointer<frmAbout> about = new frmAbout;
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->show();
    // Raising and activating the window lets qWaitForWindowActive succeed, so the focus checks
    // read this window's focus widget.
    about->raise();
    about->activateWindow();
    return about;
}

} // namespace

TEST(frmAboutText, HoldsTheDesignLineAndTheSixtySevenAddedLines)
{
    const frmAbout about;
    const QStringList lines = helpLines(about);
    // This is an ASSERT rather than an EXPECT, so the indexed reads below never go past the end of
    // the list.
    ASSERT_EQ(lines.size(), 68);
    // A trailing CRLF would split into an empty 69th element, so this guards the count from the
    // other side.
    EXPECT_FALSE(about.text().endsWith(u"\r\n"_s));
    EXPECT_TRUE(lines[0].startsWith(u"Tolvane"_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(u"Copyright"_s)) << lines[0].toStdString();

    // Lines are numbered as they are added: lines[n] is the n-th added line.
    const QString separator(68, u'-');
    // Pairs of line index and exact text. The separator is 68 dashes, which is also the widest any
    // line may be (see the loop at the end).
    const std::pair<int, QString> fixed[] = {
        {2, u"Feedback wanted! Plese email me and tell me what you think!"_s},
        {7, separator}, {8, u"Legal stuff"_s}, {9, separator},
        {19, separator}, {20, u"Source code"_s}, {21, separator},
        {27, separator}, {28, u"Program Description"_s}, {29, separator},
        {30, u"Tolvane is a simple program for renaming a lot of files."_s},
        {31, u"(eg. Renaming all those 10 gigs of mp3's)"_s},
        {32, u"Renaming multiple files is normally is a very slow process."_s},
        {33, u"So I created Tolvane!"_s},
        {35, separator}, {36, u"Usage Instructions"_s}, {37, separator},
        {38, u"I'm not going to write full instructions for Tolvane because"_s},
        {39, u"it's pretty self explanarity. (And I'm too lazy to bother)"_s},
        {40, u"Here's a few features that arn't quite as self explanarity."_s},
        {42, u"- File type(s)"_s},
        {43, u"Filters what files are shown."_s},
        {44, u"* stands for anything."_s},
        {45, u"eg.  * - shows all the files in the current directory."_s},
        {46, u"     *.mp3 - shows only mp3 files."_s},
        {47, u"     *.bmp *.jpg *.gif - shows all the bmp, jpg and gif files."_s},
        {48, u"     *hello* - shows all the files that contain hello."_s},
        {50, u"- Hide File Ext."_s},
        {51, u"Hides the file Extentions (thats the .mp3 or .bmp)"_s},
        {52, u"The extentions are automatically put back before Renaming."_s},
        {54, u"- Add Text"_s},
        {55, u"Note: This Adds the text to all the files."_s},
        {56, u"Tip. When using 'After' turn on hide file extention first."_s},
        {58, u"- Search and Replace"_s},
        {59, u"This can also be used to replace something with nothing."_s},
        {61, u"- Add Numbers > Leading Zeros"_s},
        {62, u"Makes all the numbers the same width by placing zeros on the left."_s},
        {63, u"Tip. When using 'After' turn on hide file extention first."_s},
        {65, u"- New Names"_s},
        {66, u"When your changing the names you can press 'Page Up' and 'Page Down'"_s},
        {67, u"to scroll up and down."_s},
    };
    for (const auto &[index, expected] : fixed)
        EXPECT_EQ(lines[index], expected) << "line " << index;

    const int empty[] = {1, 3, 6, 11, 14, 18, 26, 34, 41, 49, 53, 57, 60, 64};
    for (int index : empty)
        EXPECT_TRUE(lines[index].isEmpty()) << "line " << index;
    EXPECT_EQ(lines.mid(1).count(QString()), 14);

    // The lines worded in the window itself: contacts, legal notes and source availability.
    EXPECT_TRUE(lines[4].contains(u'@')) << lines[4].toStdString();
    // Only the scheme is checked, so the address itself can change without failing the test.
    EXPECT_TRUE(lines[5].contains(u"https://"_s)) << lines[5].toStdString();
    // These lines only have to hold some text; their wording is left free.
    for (int index : {10, 12, 13, 15, 16, 17, 22, 23, 24, 25})
        EXPECT_FALSE(lines[index].trimmed().isEmpty()) << "line " << index;

    // No line may be wider than 68 characters; the font test checks that lines of exactly that
    // width fit on one row.
    for (qsizetype index = 0; index < lines.size(); ++index) {
        EXPECT_LE(lines[index].size(), 68) << "line " << index;
        EXPECT_FALSE(lines[index].contains(u'\r') || lines[index].contains(u'\n'));
    }
    // The two "After" tips must read alike, so a change to one has to be made to the other.
    EXPECT_EQ(lines[63], lines[56]);
}

// Equal minimum and maximum sizes mean the user cannot resize the window. 435 by 263 is the size
// at the font the test starts with, and the parametrised test below scales it.
TEST(frmAboutWindow, IsAFixedSizeWindowTitledAboutHelp)
{
    const frmAbout about;
    EXPECT_EQ(about.windowTitle(), u"About/Help"_s);
    EXPECT_TRUE(about.isWindow());
    EXPECT_EQ(about.size(), QSize(435, 263));
    EXPECT_EQ(about.minimumSize(), about.maximumSize());

    const Qt::WindowFlags flags = about.windowFlags();
    // The title bar may offer Close but neither Minimize nor Maximize.
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    auto *box = about.findChild<QPlainTextEdit *>(u"txtAbout"_s);
    ASSERT_NE(box, nullptr);
    // The help box stays editable. The reopen test relies on this to type into it.
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_EQ(box->accessibleName(), u"Help text"_s);
    // WidgetWidth wraps at the box's edge, so the lineCount check below counts the rows a long
    // line really takes.
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    auto *close = about.findChild<QPushButton *>(u"cmdClose"_s);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), u"&Close"_s);
}

// The window grows with the system font, and at 9 points and at 14 shows all its text.
class frmAboutAtFontSize : public ::testing::TestWithParam<int>
{
};

TEST_P(frmAboutAtFontSize, NoTextIsCutOff)
{
    const int points = GetParam();
    // SystemFontSize holds the application font at this size while it lives. It has to be built
    // before frmAbout, whose size is read right after construction.
    const SystemFontSize systemFont(points);
    frmAbout about;
    // Worked example: at 14 points the width is qRound(435*14/9) = qRound(676.67) = 677 and the
    // height is qRound(263*14/9) = qRound(409.11) = 409. At 9 points it stays 435 by 263.
    EXPECT_EQ(about.size(), QSize(qRound(435.0 * points / 9), qRound(263.0 * points / 9)));
    about.show();
    // The row and width checks below run only after the window is exposed, so they see the layout
    // as shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const auto *box = about.findChild<QPlainTextEdit *>(u"txtAbout"_s);
    ASSERT_NE(box, nullptr);
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(box->document()->documentLayout());
    ASSERT_NE(layout, nullptr);
    // A 68-character separator and the 68-character Page Up line; a wrapped line takes two rows.
    for (int index : {7, 66}) {
        // Block n is help line n; the size check on the next line confirms the 68 characters.
        const QTextBlock block = box->document()->findBlockByNumber(index);
        ASSERT_EQ(block.text().size(), 68);
        // Asking for the bounding rectangle lays the block out. Before that, its QTextLayout may
        // report no lines.
        layout->blockBoundingRect(block); // lays the block out
        // One row means the widest lines fit the box at both font sizes.
        EXPECT_EQ(block.layout()->lineCount(), 1) << "line " << index;
    }

    // The labels do not wrap, so their text must fit their fixed width.
    for (const QString &name : {u"Label1"_s, u"Label4"_s}) {
        const auto *label = about.findChild<QLabel *>(name);
        ASSERT_NE(label, nullptr) << name.toStdString();
        // The width of the label's whole text against the label's fixed width; a label that does
        // not wrap would cut off anything past it.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << name.toStdString();
        EXPECT_LE(label->fontMetrics().height(), label->height()) << name.toStdString();
    }
    const auto *close = about.findChild<QPushButton *>(u"cmdClose"_s);
    ASSERT_NE(close, nullptr);
    EXPECT_LE(close->fontMetrics().height(), close->height());
    // Measured on "Close" without the ampersand, since that is the text the button draws.
    EXPECT_LE(close->fontMetrics().horizontalAdvance(u"Close"_s), close->width());
    // The help text grows with the window.
    EXPECT_GE(box->font().pixelSize(), 8 * points / 9);
}

// 9 points is the size the window was designed at; 14 points tests the scaled-up size.
INSTANTIATE_TEST_SUITE_P(Points, frmAboutAtFontSize, ::testing::Values(9, 14));

TEST(frmAboutWindow, TheHelpBoxHasTheFocusWhenShown)
{
    // This test opens the window as the main window does, so the help box must take the focus
    // without being clicked.
    QPointer<frmAbout> about = openAbout();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    EXPECT_EQ(QApplication::focusWidget(), about->findChild<QPlainTextEdit *>(u"txtAbout"_s));

    // Tab moves on to the Close button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab order runs from the help box to Close. EscapeClosesIt relies on this to reach the
    // button.
    EXPECT_EQ(QApplication::focusWidget(), about->findChild<QPushButton *>(u"cmdClose"_s));
    about->close();
    // Runs the deferred delete so no window is left over for the next test.
    flushDeletes();
}

TEST(frmAboutWindow, CloseButtonUnloadsTheWindow)
{
    QPointer<frmAbout> about = openAbout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    auto *close = about->findChild<QPushButton *>(u"cmdClose"_s);
    ASSERT_NE(close, nullptr);
    // A real mouse click, so the button's clicked signal must close the window and
    // WA_DeleteOnClose must then delete it.
    QTest::mouseClick(close, Qt::LeftButton);
    flushDeletes();
    // Null means the window was deleted, not just hidden.
    EXPECT_TRUE(about.isNull());
}

// Escape closes the window, wherever its focus is; with a modifier it does nothing.
TEST(frmAboutWindow, EscapeClosesIt)
{
    // Each round opens a fresh window and sends Escape to one of its two controls.
    for (const QString &focus : {u"txtAbout"_s, u"cmdClose"_s}) {
        QPointer<frmAbout> about = openAbout();
        ASSERT_TRUE(QTest::qWaitForWindowActive(about));
        auto *control = about->findChild<QWidget *>(focus);
        ASSERT_NE(control, nullptr);
        // The Close button is reached by Tab from the help box, as a user would reach it, rather
        // than by setting focus in code.
        if (focus == u"cmdClose"_s)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), control);
        // Shift+Escape must leave the window open. The ASSERT stops the round before the plain
        // Escape if it did not.
        QTest::keyClick(control, Qt::Key_Escape, Qt::ShiftModifier);
        flushDeletes();
        ASSERT_FALSE(about.isNull());
        QTest::keyClick(control, Qt::Key_Escape);
        flushDeletes();
        EXPECT_TRUE(about.isNull()) << focus.toStdString();
        // If Escape closed the window, about is null and this deletes nullptr. It frees the window
        // only when it was left open, so a failed round does not leave its window in the next one.
        delete about.data();
    }
}

TEST(frmAboutWindow, ReopeningGivesAFreshText)
{
    QPointer<frmAbout> about = openAbout();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    const QString original = about->text();

    // Typing into the editable box changes what text() returns, as the next check confirms.
    QTest::keyClicks(about->findChild<QPlainTextEdit *>(u"txtAbout"_s), u"scribbled notes"_s);
    ASSERT_TRUE(about->text().contains(u"scribbled notes"_s));
    about->close();
    flushDeletes();
    ASSERT_TRUE(about.isNull());

    // A new instance must rebuild the text and not keep the edits made in the deleted one.
    about = openAbout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    EXPECT_EQ(about->text(), original);
    EXPECT_EQ(helpLines(*about).size(), 68);
    about->close();
    flushDeletes();
}
