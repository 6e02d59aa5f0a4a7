/*
 * Tests pageText, which joins the lines of one page of the table with CR LF, and storePage, which
 * writes the edited text of a box back into that page's rows. Each storePage test starts from
 * kTableRows rows named "old0", "old1" and so on, then stores text at kOffset. expectRows then
 * checks that the page rows hold the expected lines and that every other row is untouched. The
 * cases cover short and long text, which characters break a line, edits that join or split lines,
 * the last page at the end of the table, and a round trip through displayName and restoreName.
 */
#include "names/PageText.h"

#include "names/DisplayName.h"
#include "names/NameLimits.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace tolvane;

namespace {

constexpr int kOffset = 42; // not a multiple of the page size, so row arithmetic must be right

QString crlf()
{
    return QStringLiteral("\r\n");
}

QString numbered(const char *prefix, int i)
{
    return QLatin1String(prefix) + QString::number(i);
}

// Gives every row its own name, so a row that is written by mistake shows up in expectRows.
std::vector<QString> oldRows()
{
    std::vector<QString> rows(kTableRows);
    for (int i = 0; i < kTableRows; ++i)
        rows[i] = numbered("old", i);
    return rows;
}

QStringList newLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << numbered("new", i);
    return lines;
}

// Passed as storePage's last argument, it returns each line as it is and ignores its second
// argument. The tests then see the line splitting alone.
QString keepLine(const QString &line, const QString &)
{
    return line;
}

// Checks every row of the table: the expected page rows and all others untouched.
void expectRows(const std::vector<QString> &rows, const std::vector<QString> &page)
{
    for (int i = 0; i < kTableRows; ++i) {
        // A row is on the page from kOffset up to, but not including, kOffset + kPageRows.
        const bool onPage = i >= kOffset && i < kOffset + kPageRows;
        const QString expected = onPage ? page[i - kOffset] : numbered("old", i);
        EXPECT_EQ(rows[i], expected) << "row " << i;
    }
}

// The page as it was before any store. Tests use it as the base when some page rows should keep
// their old names.
std::vector<QString> oldPage()
{
    std::vector<QString> page;
    for (int i = 0; i < kPageRows; ++i)
        page.push_back(numbered("old", kOffset + i));
    return page;
}

TEST(PageText, JoinsTheTwentyOneLinesWithCrLf)
{
    const QString text = pageText([](int k) { return k == 3 ? QString() : numbered("line", k); });
    QStringList expected;
    for (int k = 0; k < kPageRows; ++k)
        expected << (k == 3 ? QString() : numbered("line", k));
    EXPECT_EQ(text, expected.join(crlf()));
}

TEST(StorePage, TwentyOneLinesFillTheWholePage)
{
    std::vector<QString> rows = oldRows();
    const QStringList lines = newLines(kPageRows);
    storePage(lines.join(crlf()), rows, kOffset, keepLine);
    std::vector<QString> page(lines.cbegin(), lines.cend());
    expectRows(rows, page);
}

// With fewer lines than rows, the first count-1 lines fill the top rows and the last line goes to
// the page's last row; the rows in between keep their names. For count 3: rows 0 and 1 get new0
// and new1, row 20 gets new2, and rows 2 to 19 stay old.
TEST(StorePage, FewerLinesLeaveTheRowsBeforeTheLastUnchanged)
{
    for (int count = 1; count < kPageRows; ++count) {
        SCOPED_TRACE(count);
        std::vector<QString> rows = oldRows();
        const QStringList lines = newLines(count);
        storePage(lines.join(crlf()), rows, kOffset, keepLine);
        std::vector<QString> page = oldPage();
        for (int i = 0; i + 1 < count; ++i)
            page[i] = lines[i];
        page[kPageRows - 1] = lines.last();
        expectRows(rows, page);
    }
}

// With 24 lines, rows 0 to 19 take new0 to new19. The last row takes new20 to new23 joined again
// with CR LF, so no line is lost.
TEST(StorePage, ExtraLinesAllGoToTheLastRow)
{
    std::vector<QString> rows = oldRows();
    const QStringList lines = newLines(kPageRows + 3);
    storePage(lines.join(crlf()), rows, kOffset, keepLine);
    std::vector<QString> page(lines.cbegin(), lines.cbegin() + kPageRows - 1);
    page.push_back(lines.mid(kPageRows - 1).join(crlf()));
    expectRows(rows, page);
}

TEST(StorePage, AnEmptiedBoxChangesNothing)
{
    // The box always holds its lines: emptied, it holds 21 empty ones.
    for (const QString &text : {QString(), QStringList(kPageRows, QString()).join(crlf()), QStringLiteral("\n\n")}) {
        // A null text, 21 empty lines, and two bare LFs (which make three empty lines) must all
        // leave every row as it was.
        std::vector<QString> rows = oldRows();
        storePage(text, rows, kOffset, keepLine);
        expectRows(rows, oldPage());
    }
}

TEST(StorePage, ALineEndsAtEveryBreakThatTheBoxesReadAsOne)
{
    // Each case lists the lines that storePage should split out. A lone CR is a break, and LF
    // followed by CR is two breaks with an empty line between them. VT, FF and NEL are not breaks.
    const struct {
        const char *name;
        QString text;
        QStringList lines; // the first lines of the page; the last one goes to the page's last row
    } cases[] = {
        {"CR LF", QStringLiteral("a\r\nb\r\nc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"LF", QStringLiteral("a\nb\nc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"CR", QStringLiteral("a\rXb\rc"), {QStringLiteral("a"), QStringLiteral("Xb"), QStringLiteral("c")}},
        {"LF CR", QStringLiteral("a\n\rb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"line and paragraph separators", QStringLiteral("a\u2028b\u2029c"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"frame marks", QStringLiteral("a\uFDD0b\uFDD1c"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"a closing break", QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b"), QString()}},
        {"VT, FF and NEL stay in their line", QStringLiteral("a\vb\fc\u0085d\r\ne"),
         {QStringLiteral("a\vb\fc\u0085d"), QStringLiteral("e")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> rows = oldRows();
        storePage(c.text, rows, kOffset, keepLine);
        std::vector<QString> page = oldPage();
        for (qsizetype i = 0; i + 1 < c.lines.size(); ++i)
            page[i] = c.lines[i];
        page[kPageRows - 1] = c.lines.last();
        expectRows(rows, page);
    }
}

TEST(StorePage, JoiningTwoLinesMovesLaterLinesUpAndKeepsTheSecondLastRow)
{
    // The user deletes the line break between lines 5 and 6 of a full page.
    std::vector<QString> rows = oldRows();
    QStringList lines = newLines(kPageRows);
    lines[5] += lines[6];
    lines.removeAt(6);
    storePage(lines.join(crlf()), rows, kOffset, keepLine);

    std::vector<QString> page = oldPage();
    for (int i = 0; i < 5; ++i)
        page[i] = numbered("new", i);
    page[5] = QStringLiteral("new5new6");
    for (int i = 6; i < kPageRows - 2; ++i)
        page[i] = numbered("new", i + 1);
    page[kPageRows - 1] = numbered("new", kPageRows - 1);
    expectRows(rows, page);
}

TEST(StorePage, SplittingALinePushesTheOverflowIntoTheLastRow)
{
    // The user breaks line 5 of a full page in two: the page now has 22 lines.
    std::vector<QString> rows = oldRows();
    QStringList lines = newLines(kPageRows);
    lines[5] = QStringLiteral("ne");
    lines.insert(6, QStringLiteral("w5"));
    storePage(lines.join(crlf()), rows, kOffset, keepLine);

    std::vector<QString> page;
    for (int i = 0; i < kPageRows - 1; ++i)
        page.push_back(lines[i]);
    page.push_back(numbered("new", kPageRows - 2) + crlf() + numbered("new", kPageRows - 1));
    expectRows(rows, page);
}

// Only 5 rows remain from this offset. new0 to new4 fill them, and the vector must keep its size:
// storing must not append rows for the lines that do not fit.
TEST(StorePage, LastPageDoesNotWritePastTheTable)
{
    std::vector<QString> rows(kTableRows);
    const int offset = kTableRows - 5;
    storePage(newLines(kPageRows).join(crlf()), rows, offset, keepLine);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kTableRows));
    EXPECT_EQ(rows[offset], QStringLiteral("new0"));
    EXPECT_EQ(rows[kTableRows - 1], QStringLiteral("new4"));
}

// The rows hold a tab, an embedded CR LF, a lone surrogate and ESC. They are drawn through
// displayName and read back through restoreName, and all must come back unchanged. In particular,
// the CR LF inside one row must not split it into two page lines.
TEST(StorePage, HiddenCharactersSurviveADrawAndReadBack)
{
    std::vector<QString> rows = oldRows();
    rows[kOffset] = QStringLiteral("tab\there");
    rows[kOffset + 1] = QStringLiteral("line\r\nbreak");
    rows[kOffset + 20] = QString(QChar(0xDCFF)) + QStringLiteral("\x1b");
    const std::vector<QString> before = rows;

    const QString text = pageText([&](int k) { return displayName(rows[kOffset + k]); });
    storePage(text, rows, kOffset, restoreName);
    EXPECT_EQ(rows, before);
}

} // namespace
