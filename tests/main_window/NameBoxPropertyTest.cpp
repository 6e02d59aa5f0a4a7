// Random sequences of what a person can do to the New Names page, driven through the real
// window: keys with modifiers, pastes holding every kind of line break, input-method text
// with replacement ranges and composition over selections, undo and redo, the context menu,
// the page keys, the filter, Hide File Ext. and the three operations. A model of the table
// follows each step; the page must always show exactly what the model says, and "Rename
// files" on a real folder must leave every file with the name the model gives it (or its old
// name where the rename must fail). A failing sequence prints its seed and its steps; set
// TOLVANE_PROPERTY_SEED to run that seed alone.
#include "PageLines.h"
#include "UserInput.h"
#include "WindowFixture.h"

#include "main_window/FolderChooser.h"
#include "main_window/NameBox.h"
#include "main_window/PageGutter.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <map>
#include <random>

using namespace tolvane;

namespace {

// The lines in one page of the box; the model's draw and store and the window's page must all
// agree on it.
constexpr int kRows = 21;
// More files than a page holds, so the page keys have somewhere to go.
constexpr int kFiles = 30;
// Sequences run with seeds 1 to kSequences, each with kSteps random steps before the rename.
constexpr int kSequences = 200;
constexpr int kSteps = 24;

// Every break the box must read as one: LF, CR, CR LF, the two Unicode separators and two more
// single characters that the model treats the same way.
const QString kBreaks[] = {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\r\n"),
                           QStringLiteral("\u2028"), QStringLiteral("\u2029"), QStringLiteral("\uFDD0"),
                           QStringLiteral("\uFDD1")};

// Only one-character entries count, so CR LF is seen as its CR and its LF, each a break.
bool isBreak(QChar c)
{
    // The lambda compares each single-character entry of kBreaks with c.
    return std::any_of(std::begin(kBreaks), std::end(kBreaks), [c](const QString &b) { return b.size() == 1 && b.at(0) == c; });
}

bool holdsBreak(const QString &text)
{
    return std::any_of(text.begin(), text.end(), isBreak);
}

// Lines as the box reads them: CR LF is one break.
QStringList linesOf(const QString &text)
{
    // CR LF is turned into one LF before the single breaks, or it would split into two lines with
    // an empty one between.
    QString joined = text;
    joined.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &c : joined) {
        if (isBreak(c))
            c = u'\n';
    }
    // Empty parts are kept: "a\n" gives "a" and "", and empty text gives one empty line.
    return joined.split(u'\n');
}

// Text for the list of steps, its breaks spelt out.
QString visible(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// The folder's names: f01 to f30 with a few kinds of extension, so that their natural order
// is their order by number.
QStringList folderNames()
{
    // The extension cycles with i % 7: f01.mp3, f02.jpeg, f03 with none, f04.tar.gz, f05.a,
    // f06.txt, f07.txt. The two-digit number keeps natural order and order by number the same.
    const char *extensions[] = {".txt", ".mp3", ".jpeg", "", ".tar.gz", ".a", ".txt"};
    QStringList names;
    for (int i = 1; i <= kFiles; ++i)
        names.append(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')) + QLatin1String(extensions[i % 7]));
    return names;
}

// The text typed into the filter box, with the model's own reading of which names it lets through.
struct Filter {
    QString text;
    std::function<bool(const QString &)> matches;
};

const std::vector<Filter> &filters()
{
    // "F1*" matches whatever case the name is in, so f10 to f19; "*5*" gives f05, f15 and f25 (no
    // extension holds a 5); "zz*" lists nothing.
    static const std::vector<Filter> all{
        {QStringLiteral("*"), [](const QString &) { return true; }},
        {QStringLiteral("*.txt"), [](const QString &n) { return n.endsWith(QLatin1String(".txt")); }},
        {QStringLiteral("*.mp3 *.txt"),
         [](const QString &n) { return n.endsWith(QLatin1String(".txt")) || n.endsWith(QLatin1String(".mp3")); }},
        {QStringLiteral("F1*"), [](const QString &n) { return n.startsWith(QLatin1String("f1")); }},
        {QStringLiteral("*5*"), [](const QString &n) { return n.contains(QLatin1Char('5')); }},
        {QStringLiteral("zz*"), [](const QString &) { return false; }},
    };
    return all;
}

// The model: the table as the window should hold it, and the page as the box should show it.
struct Model {
    // The folder's names, the same for the whole sequence.
    QStringList files = folderNames();
    QStringList list;              // the files the filter lets through, in list order
    // Indexed by row; rows past the list stay empty, so a page over a short list shows blank
    // lines.
    std::vector<QString> names;    // the table's new names (bare while extensions are hidden)
    std::vector<QString> extensions;
    // Whether Hide File Ext. is checked.
    bool hidden = false;
    // The list row shown on the page's first line.
    int offset = 0;
    QStringList page;              // the lines of the New Names box

    // The listed rows, always at most kFiles, so the 64 slots that load keeps always cover any
    // page.
    int count() const { return int(list.size()); }
    // With 30 listed rows the last page starts at row 9; a list no longer than a page has only
    // offset 0.
    int maxOffset() const { return count() > kRows ? count() - kRows : 0; }

    // Loading reads the list again under the filter and gives every row its current name, so edits
    // made before a load are lost.
    void load(const Filter &filter)
    {
        list.clear();
        for (const QString &name : files) {
            if (filter.matches(name))
                list.append(name);
        }
        // Grown to 64 once and never shrunk; with at most kFiles rows, offset + kRows - 1 stays
        // within it.
        if (names.size() < 64) {
            names.resize(64);
            extensions.resize(64);
        }
        // The row just past the list is cleared too (i reaches count()), so a name from a longer
        // list cannot show there.
        for (int i = 0; i <= count(); ++i)
            names[size_t(i)] = i < count() ? list.at(i) : QString();
        // Only when the list is shorter than a page: the rest of the page's rows are blanked. With
        // "*5*", rows 3 to 21 are empty.
        for (int i = count() + 1; count() < kRows && i <= kRows; ++i)
            names[size_t(i)].clear();
        // Names loaded while extensions are hidden are split as the window would show them.
        if (hidden)
            split();
        // A filter that shortens the list pulls the offset back: offset 9 under a ten-row list
        // becomes 0.
        offset = std::min(offset, maxOffset());
        draw();
    }

    // The page is always kRows lines, taken from the row at offset on.
    void draw()
    {
        page.clear();
        for (int k = 0; k < kRows; ++k)
            page.append(names[size_t(offset + k)]);
    }

    // Writes the page back into its rows, except when every line is empty: such a page is not
    // stored and the rows keep their names.
    void store()
    {
        if (std::all_of(page.begin(), page.end(), [](const QString &line) { return line.isEmpty(); }))
            return;
        for (int k = 0; k < kRows; ++k)
            names[size_t(offset + k)] = page.at(k);
    }

    // The extension is at most four characters, nearest the end first: "f04.tar.gz" splits at the
    // last dot into "f04.tar" and "gz", "f02.jpeg" into "f02" and "jpeg"; a name with no dot in
    // reach keeps its whole name and an empty extension.
    void split()
    {
        for (int i = 0; i < count(); ++i) {
            QString &name = names[size_t(i)];
            extensions[size_t(i)].clear();
            for (int k = 1; k <= 4; ++k) {
                // For k = 1 the dot would sit second from the end, so the extension is one
                // character long; k = 4 allows four.
                const qsizetype dot = name.size() - k - 1;
                if (dot >= 0 && name.at(dot) == u'.') {
                    extensions[size_t(i)] = name.mid(dot + 1);
                    name.truncate(dot);
                    break;
                }
            }
        }
    }

    // Puts each non-empty extension back; a row that had none is left bare.
    void join()
    {
        for (int i = 0; i < count(); ++i) {
            if (!extensions[size_t(i)].isEmpty())
                names[size_t(i)] += QLatin1Char('.') + extensions[size_t(i)];
        }
    }

    // The name the rename pass compares with the file's first name, extension put back while
    // hidden.
    QString fullName(int i) const
    {
        return hidden && !extensions[size_t(i)].isEmpty() ? names[size_t(i)] + QLatin1Char('.') + extensions[size_t(i)]
                                                          : names[size_t(i)];
    }

    // The rename pass on the page as it stands: what each listed file becomes, the folder
    // afterwards (name to the name the file had first) and the rows that fail.
    struct Pass {
        // Keyed by the name a file has after the pass, valued by the name it had first, which run
        // also writes into each file's contents.
        std::map<QString, QString> folder;
        std::vector<bool> fails;
        std::vector<bool> renames;
    };

    // A copy takes the page's edits into its rows, so the pass sees what the box shows without
    // changing the model.
    Pass pass() const
    {
        Model stored = *this;
        stored.store();
        Pass result;
        for (const QString &name : files)
            result.folder[name] = name;
        result.fails.assign(size_t(count()), false);
        result.renames.assign(size_t(count()), false);
        // Rows go in list order and each sees the folder as the rows before it left it: a name an
        // earlier row gave up is free, a name an earlier row took is not.
        for (int i = 0; i < count(); ++i) {
            const QString from = list.at(i);
            const QString to = stored.fullName(i);
            // A row keeping its name is neither a rename nor a failure.
            if (to == from)
                continue;
            // Empty, holding a slash, over 255 bytes in UTF-8, already in the folder (unlisted
            // files included) or "." or "..": the row fails and its file keeps its name. Row 1
            // given row 0's unchanged name fails here.
            if (to.isEmpty() || to.contains(QLatin1Char('/')) || to.toUtf8().size() > 255 || result.folder.count(to)
                || to == QLatin1String(".") || to == QLatin1String("..")) {
                result.fails[size_t(i)] = true;
                continue;
            }
            result.renames[size_t(i)] = true;
            // The file moves under its new name, still mapped to its first name, and its old name
            // is freed for the rows after it.
            result.folder[to] = result.folder.at(from);
            result.folder.erase(from);
        }
        return result;
    }
};

// Positions in the page as the box's document counts them.
int positionOf(const QStringList &page, int line, int column)
{
    int position = 0;
    for (int i = 0; i < line; ++i)
        position += int(page.at(i).size()) + 1;
    return position + column;
}

// The reverse of positionOf; a position at a line's end stays on that line: on "ab", "c", position
// 2 is (0, 2) and 3 is (1, 0).
std::pair<int, int> lineColumnOf(const QStringList &page, int position)
{
    int line = 0;
    // The last line takes any position left over, so a position past the end gives a column past
    // its length.
    while (line + 1 < page.size() && position > page.at(line).size()) {
        position -= int(page.at(line).size()) + 1;
        ++line;
    }
    return {line, position};
}

// The position just after the last character of the last line.
int endOf(const QStringList &page)
{
    return positionOf(page, int(page.size()) - 1, int(page.last().size()));
}

// The text edits of the box, on the model's page.
struct PageEdit {
    // A reference: every edit changes the model's page itself.
    QStringList &page;
    // Set by each step, as the box's caret or the start of its selection.
    int caret; // where the next text goes

    // True when from and to fall on different lines, so the edit would touch a line break.
    bool spansLines(int from, int to) const
    {
        return lineColumnOf(page, from).first != lineColumnOf(page, to).first;
    }

    // Removes from..to inside each line it touches, keeping the line breaks.
    void clearWithinLines(int from, int to)
    {
        const auto [firstLine, firstColumn] = lineColumnOf(page, from);
        const auto [lastLine, lastColumn] = lineColumnOf(page, to);
        for (int line = firstLine; line <= lastLine; ++line) {
            const int start = line == firstLine ? firstColumn : 0;
            const int end = line == lastLine ? lastColumn : int(page.at(line).size());
            page[line].remove(start, end - start);
        }
        caret = from;
    }

    // Text without breaks only, put in at the caret's line and column; the caret ends after it.
    void insert(const QString &text)
    {
        const auto [line, column] = lineColumnOf(page, caret);
        page[line].insert(column, text);
        caret += int(text.size());
    }

    // A paste over from..to: the paste rule of the box.
    void insertLines(QString text, int from, int to)
    {
        // One trailing break is dropped, CR LF counting as one, so "ab\r\n" pastes as "ab" alone.
        if (!text.isEmpty() && isBreak(text.back()))
            text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
        // linesOf reads every kind of break in the pasted text as the same line break.
        const QStringList lines = linesOf(text);
        // The first pasted line goes in at the caret after the selection is cleared; each further
        // line replaces the whole next line, and lines past the page's end are dropped.
        clearWithinLines(from, to);
        insert(lines.first());
        int line = lineColumnOf(page, caret).first;
        for (qsizetype i = 1; i < lines.size() && line + 1 < page.size(); ++i) {
            ++line;
            page[line] = lines.at(i);
            // The caret follows the last line written, at its end.
            caret = positionOf(page, line, int(page.at(line).size()));
        }
    }
};

// One seeded sequence: each step acts on the real window and changes the model as the window
// should, the page is compared after every step, and the folder is renamed at the end.
class PropertyRun
{
public:
    // m_random is seeded from seed, so a seed always replays the same steps.
    PropertyRun(WindowFixture &fixture, frmMain &window, const TestDir &root, unsigned seed)
        : m_fixture(fixture), w(window), m_root(root), m_seed(seed), m_random(seed)
    {
    }

    // Runs the sequence; false with the reason in failure() when the window parts from the model.
    bool run();
    QString failure() const { return m_failure; }
    QStringList steps() const { return m_steps; }

private:
    NameBox *box() const { return w.txtNewNames; }
    // A uniform number from 0 to n - 1; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(int percent) { return pick(100) < percent; }
    QString someText(int maxLength, bool breaks);

    void step();
    void navigate();
    void type();
    void typeBreak();
    void enter();
    void deleteKey();
    void paste();
    void inputMethod();
    void cutOrDelete();
    void undoRedo();
    void pageKey();
    void filter();
    void hideExtensions();
    void operation();
    void assistiveTool();

    // Checks the box against the model after a step.
    bool pageHolds();
    bool renameAndCheck();

    void note(const QString &what) { m_steps.append(what); }
    void clickTab(int index)
    {
        QTabBar *tabs = w.tabMain->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    // Keeps only the first reason, so a later failure in the same run does not hide the one that
    // started it; returns false for callers to pass on.
    bool fail(const QString &why)
    {
        if (m_failure.isEmpty())
            m_failure = why;
        return false;
    }
    // The caret and anchor are read from the box itself, so every step starts from where the box
    // really is.
    int caret() const { return box()->textCursor().position(); }
    int anchor() const { return box()->textCursor().anchor(); }
    int selectionStart() const { return std::min(caret(), anchor()); }
    int selectionEnd() const { return std::max(caret(), anchor()); }
    // The box's lines as they stand, for steps whose outcome the model takes from the box.
    QStringList shown() const { return box()->text().split(QStringLiteral("\r\n")); }

    WindowFixture &m_fixture;
    frmMain &w;
    const TestDir &m_root;
    unsigned m_seed;
    std::mt19937 m_random;
    Model m_model;
    // Reset to the page alone whenever the page is drawn again, since undo cannot go back past a
    // new page.
    QSet<QString> m_seen; // the texts the page has held since it was drawn, for undo and redo
    QStringList m_steps;
    QString m_failure;
};

QString PropertyRun::someText(int maxLength, bool breaks)
{
    // A space, a dash, an underscore and an accented letter alongside plain letters and digits; a
    // slash comes in rarely to make names that must fail.
    static const QString letters = QStringLiteral("abXYZ019 -_\u00E9");
    QString text;
    // Between 1 and maxLength characters.
    const int length = 1 + pick(maxLength);
    for (int i = 0; i < length; ++i) {
        // With breaks allowed, about 30 in 100 characters are a break; CR LF is one pick but two
        // characters.
        if (breaks && chance(30))
            text += kBreaks[pick(std::size(kBreaks))];
        else if (chance(3))
            text += QLatin1Char('/');
        else
            text += letters.at(pick(int(letters.size())));
    }
    return text;
}

bool PropertyRun::run()
{
    // A folder of its own for each seed, so renames from one sequence do not meet the next.
    const QString folder = QStringLiteral("s%1").arg(m_seed);
    m_root.createFolder(folder);
    // Each file holds its own name, so after the rename its contents tell the name it had first.
    for (const QString &name : m_model.files)
        m_root.createFile(folder + QLatin1Char('/') + name, name.toUtf8());
    // The window starts each sequence with the option clear, every file listed and the first page.
    if (w.chkHideExt->isChecked())
        QTest::mouseClick(w.chkHideExt, Qt::LeftButton);
    // The filter and offset are reset before the folder is set, and the model loads the same first
    // filter, "*".
    w.txtType->setText(QStringLiteral("*"));
    w.vscOffset->setValue(0);
    w.Dir1->setPath(m_root.filePath(folder));
    m_model.load(filters().front());
    box()->setFocus();
    // The page just drawn is the only text undo may go back to so far.
    m_seen = {box()->text()};
    // Every text the page holds on the way, for undo and redo to go back to.
    const QMetaObject::Connection seeing = QObject::connect(box()->document(), &QTextDocument::contentsChanged, box(),
                                                            [this] { m_seen.insert(box()->text()); });
    // The connection goes on every way out of run, so the box never calls into a run that no
    // longer exists.
    const auto stopSeeing = qScopeGuard([&] { QObject::disconnect(seeing); });
    // The page is checked before any step, so a drawing fault is told apart from a step's.
    if (!pageHolds())
        return false;
    for (int i = 0; i < kSteps; ++i) {
        step();
        if (!pageHolds())
            return false;
    }
    // The rename runs only after every step held.
    return renameAndCheck();
}

void PropertyRun::step()
{
    // Out of 100: navigate 14, type 14, typed separator 4, Enter 3, delete 8, paste 10, input
    // method 12, cut or delete 4, undo and redo 8, page keys 7, filter 3, Hide File Ext. 4,
    // operations 6, assistive tool 3.
    const int kind = pick(100);
    if (kind < 14)
        navigate();
    else if (kind < 28)
        type();
    else if (kind < 32)
        typeBreak();
    else if (kind < 35)
        enter();
    else if (kind < 43)
        deleteKey();
    else if (kind < 53)
        paste();
    else if (kind < 65)
        inputMethod();
    else if (kind < 69)
        cutOrDelete();
    else if (kind < 77)
        undoRedo();
    else if (kind < 84)
        pageKey();
    else if (kind < 87)
        filter();
    else if (kind < 91)
        hideExtensions();
    else if (kind < 97)
        operation();
    else
        assistiveTool();
}

// Moves the caret or the selection only; the model's page stays, and later steps read the caret
// from the box.
void PropertyRun::navigate()
{
    static const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End};
    const Qt::Key key = keys[pick(std::size(keys))];
    Qt::KeyboardModifiers modifiers = chance(40) ? Qt::ShiftModifier : Qt::NoModifier;
    // Ctrl goes only with Home and End, to move to the start or end of the whole page.
    if ((key == Qt::Key_Home || key == Qt::Key_End) && chance(30))
        modifiers |= Qt::ControlModifier;
    const int times = 1 + pick(4);
    note(QStringLiteral("key %1 modifiers %2, %3 times").arg(QKeySequence(key).toString()).arg(int(modifiers)).arg(times));
    for (int i = 0; i < times; ++i)
        QTest::keyClick(box(), key, modifiers);
    if (chance(10)) {
        note(QStringLiteral("Ctrl+A"));
        QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    }
}

// Typed text replaces the selection within its lines: a selection over several lines keeps its
// breaks, so the page keeps kRows lines.
void PropertyRun::type()
{
    const QString text = someText(3, false);
    note(QStringLiteral("type ") + visible(text));
    PageEdit edit{m_model.page, selectionStart()};
    edit.clearWithinLines(selectionStart(), selectionEnd());
    edit.insert(text);
    typeText(box(), text);
}

void PropertyRun::typeBreak()
{
    const QString separator = chance(50) ? QStringLiteral("\u2028") : QStringLiteral("\u2029");
    const QString text = chance(50) ? separator : someText(2, false) + separator + someText(2, false);
    note(QStringLiteral("type ") + visible(text));
    const QStringList parts = linesOf(text);
    PageEdit edit{m_model.page, caret()};
    // The selection goes with the first part only; later parts go in at the caret.
    int from = selectionStart(), to = selectionEnd();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            const int line = lineColumnOf(m_model.page, edit.caret).first;
            if (line + 1 < kRows)
                edit.caret = positionOf(m_model.page, line + 1, 0);
            from = to = edit.caret;
        }
        // An empty part changes nothing, so a lone separator leaves even a selection in place and
        // only moves the caret.
        if (parts.at(i).isEmpty())
            continue;
        edit.clearWithinLines(from, to);
        edit.insert(parts.at(i));
        from = to = edit.caret;
    }
    typeText(box(), text);
}

// Return and Enter, plain, with Shift or with Ctrl, must leave the page as it was, so the model is
// not touched.
void PropertyRun::enter()
{
    static const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier};
    const Qt::KeyboardModifiers modifier = modifiers[pick(3)];
    const Qt::Key key = chance(50) ? Qt::Key_Return : Qt::Key_Enter;
    note(QStringLiteral("Enter key %1 modifiers %2").arg(int(key)).arg(int(modifier)));
    QTest::keyClick(box(), key, modifier);
}

void PropertyRun::deleteKey()
{
    const bool back = chance(50);
    const int how = pick(10); // 0-6 plain, 7-8 a word (Ctrl), 9 to the end of the line (Ctrl+K)
    const int from = selectionStart(), to = selectionEnd();
    const QStringList before = m_model.page;
    note(QStringLiteral("%1 %2").arg(how == 9 ? QStringLiteral("Ctrl+K") : back ? QStringLiteral("Backspace") : QStringLiteral("Delete"))
             .arg(how >= 7 && how < 9 ? QStringLiteral("with Ctrl") : QString()));
    if (how == 9)
        QTest::keyClick(box(), Qt::Key_K, Qt::ControlModifier);
    else
        QTest::keyClick(box(), back ? Qt::Key_Backspace : Qt::Key_Delete, how >= 7 ? Qt::ControlModifier : Qt::NoModifier);

    // Ctrl+K deletes to the end of the line only where the platform binds it so.
    if (how == 9 && !QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).contains(QKeySequence(Qt::CTRL | Qt::Key_K)))
        return;
    // The model starts from the selection as it was before the key, read before the click.
    PageEdit edit{m_model.page, from};
    // A selection over several lines is cleared within its lines whatever the key; one on a single
    // line is cleared by the plain keys.
    if (edit.spansLines(from, to) || (from != to && how < 7)) {
        edit.clearWithinLines(from, to);
        return;
    }
    const auto [line, column] = lineColumnOf(m_model.page, from);
    // Backspace at a line's start and Delete at its end do nothing: lines are never joined.
    if (how < 7) {
        if (back && column > 0)
            m_model.page[line].remove(column - 1, 1);
        else if (!back && column < m_model.page.at(line).size())
            m_model.page[line].remove(column, 1);
        return;
    }
    // Words and line ends are the box's to find: the line under the caret may lose one run of
    // its text, and no other line changes.
    const QStringList after = shown();
    if (after.size() != kRows)
        return; // pageHolds reports it
    for (int i = 0; i < kRows; ++i) {
        if (i != line && after.at(i) != before.at(i))
            return; // the same
    }
    const QString &was = before.at(line);
    const QString &now = after.at(line);
    // head is the length the two lines share at the start; what follows the removed run in the old
    // line must be the rest of the new. "abc def" to "abc " gives head 4, removed 3, and both
    // rests empty.
    const qsizetype removed = was.size() - now.size();
    qsizetype head = 0;
    while (head < now.size() && was.at(head) == now.at(head))
        ++head;
    if (removed >= 0 && was.mid(head + removed) == now.mid(head))
        m_model.page[line] = now;
}

// The paste rule is tried with every kind of break inside the text and, a quarter of the time, one
// at its end as well.
void PropertyRun::paste()
{
    QString text = someText(6, true);
    if (chance(25))
        text += kBreaks[pick(std::size(kBreaks))];
    const bool shiftInsert = chance(30);
    note(QStringLiteral("paste ") + visible(text) + (shiftInsert ? QStringLiteral(" with Shift+Insert") : QStringLiteral(" with Ctrl+V")));
    PageEdit edit{m_model.page, caret()};
    edit.insertLines(text, selectionStart(), selectionEnd());
    // The model is updated first from the caret and selection before the paste; the clipboard then
    // holds the same text the key will paste.
    QApplication::clipboard()->setText(text);
    if (shiftInsert)
        QTest::keyClick(box(), Qt::Key_Insert, Qt::ShiftModifier);
    else
        QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
}

void PropertyRun::inputMethod()
{
    const QString preedit = chance(40) ? someText(2, false) : QString();
    QString commit = chance(70) ? someText(3, chance(40)) : QString();
    // The preedit already shown at the caret: sending the same preedit again with nothing to
    // commit is no input.
    const QString composing = box()->textCursor().block().layout()->preeditAreaText();
    const int from = selectionStart(), to = selectionEnd();
    const bool ranged = chance(40);
    // A replacement range is only tried together with text to commit.
    if (ranged && commit.isEmpty())
        commit = QStringLiteral("r");
    const bool takesInput = !commit.isEmpty() || preedit != composing;

    // Text that comes in takes the selection out first (inside each line); a replacement range
    // counts from where the caret is then.
    const QStringList kept = m_model.page;
    PageEdit edit{m_model.page, caret()};
    if (takesInput)
        edit.clearWithinLines(from, to);
    int start = 0, length = 0;
    if (ranged) {
        // The range starts up to three characters either side of the caret, kept within the page:
        // with the caret at 2, a pick of -3 becomes -2, the page's start.
        start = std::clamp(pick(7) - 3, -edit.caret, endOf(m_model.page) - edit.caret);
        // The length never runs past the end of the page.
        length = std::max(0, std::min(pick(5), endOf(m_model.page) - (edit.caret + start)));
    }
    note(QStringLiteral("input method: preedit ") + visible(preedit) + QStringLiteral(", commit ") + visible(commit)
         + QStringLiteral(", replacing %1,%2").arg(start).arg(length));

    // Committed text holding a break goes in by the paste rule over the range it replaces.
    if (holdsBreak(commit)) {
        // Committed lines go in as a paste over the range they replace.
        edit.insertLines(commit, edit.caret + start, edit.caret + start + length);
    } else if (!commit.isEmpty() || length > 0) {
        const int replaceFrom = edit.caret + start;
        // A range crossing a line break would join lines, so the model expects the page before the
        // event, selection and all.
        if (edit.spansLines(replaceFrom, replaceFrom + length)) {
            m_model.page = kept; // joining lines: the whole event is taken back
        } else {
            edit.clearWithinLines(replaceFrom, replaceFrom + length);
            edit.insert(commit);
        }
    }
    // The preedit is drawn in the block's layout, not in the document, so the model's page never
    // holds it.
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit, start, length);
    QApplication::sendEvent(box(), &event);
}

// With no selection the step does nothing and notes nothing.
void PropertyRun::cutOrDelete()
{
    if (caret() == anchor())
        return;
    const int how = pick(4); // Ctrl+X, the menu's Cut, the menu's Delete, Shift+Delete
    note(how == 0 ? QStringLiteral("Ctrl+X") : how == 1 ? QStringLiteral("menu Cut") : how == 2 ? QStringLiteral("menu Delete") : QStringLiteral("Shift+Delete"));
    PageEdit edit{m_model.page, caret()};
    // All four ways remove the selection within its lines.
    edit.clearWithinLines(selectionStart(), selectionEnd());
    if (how == 0 || how == 3) {
        QTest::keyClick(box(), how == 0 ? Qt::Key_X : Qt::Key_Delete, how == 0 ? Qt::ControlModifier : Qt::ShiftModifier);
        return;
    }
    const QString name = how == 1 ? QStringLiteral("edit-cut") : QStringLiteral("edit-delete");
    bool clicked = false;
    // The context menu runs its own event loop inside sendEvent, so a zero timer, firing while the
    // menu is open, finds it and clicks the action.
    QTimer::singleShot(0, box(), [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->objectName() == name && action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                clicked = true;
            }
        }
        // A menu without the action is closed so sendEvent returns and the failure is reported.
        if (!clicked)
            menu->close();
    });
    const QPoint at = box()->cursorRect().center();
    // A keyboard context menu at the caret, as the menu key would open it.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, box()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(box()->viewport(), &event);
    if (!clicked)
        fail(QStringLiteral("the context menu offered no %1").arg(name));
}

// The box's undo steps are its own, so the model does not predict them: the page must be one it
// held since it was drawn, and the model then takes it from the box.
void PropertyRun::undoRedo()
{
    const bool undo = chance(65);
    const int times = 1 + pick(3);
    note(QStringLiteral("%1 %2 times").arg(undo ? QStringLiteral("Ctrl+Z") : QStringLiteral("Ctrl+Shift+Z")).arg(times));
    for (int i = 0; i < times; ++i)
        QTest::keyClick(box(), Qt::Key_Z, undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    // The undo stack's steps are the box's own: the page must go back to a text it held
    // since it was drawn.
    const QString now = box()->text();
    if (!m_seen.contains(now)) {
        fail(QStringLiteral("undo or redo made a page that never was: ") + now);
        return;
    }
    m_model.page = shown();
}

// Edits are stored, then the page moves by kRows rows within the list: with 30 rows, Page Down
// from 0 goes to 9. Ctrl and Shift must page just as the plain key does.
void PropertyRun::pageKey()
{
    static const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier};
    const bool down = chance(50);
    const Qt::KeyboardModifiers modifier = modifiers[pick(3)];
    note(QStringLiteral("%1 modifiers %2").arg(down ? QStringLiteral("Page Down") : QStringLiteral("Page Up")).arg(int(modifier)));
    m_model.store();
    m_model.offset = std::clamp(m_model.offset + (down ? kRows : -kRows), 0, m_model.maxOffset());
    m_model.draw();
    QTest::keyClick(box(), down ? Qt::Key_PageDown : Qt::Key_PageUp, modifier);
    // A new page starts a new history for undo and redo.
    m_seen = {box()->text()};
}

// The filter is replaced by selecting it all and pasting, and a load drops every edit, as
// Model::load does.
void PropertyRun::filter()
{
    const Filter &chosen = filters()[size_t(pick(int(filters().size())))];
    note(QStringLiteral("filter \"%1\"").arg(chosen.text));
    w.txtType->setFocus();
    QTest::keyClick(w.txtType, Qt::Key_A, Qt::ControlModifier);
    pasteText(w.txtType, chosen.text);
    box()->setFocus();
    if (w.txtType->text() != chosen.text) {
        fail(QStringLiteral("the filter reads ") + w.txtType->text());
        return;
    }
    m_model.load(chosen);
    m_seen = {box()->text()};
}

// Edits are stored before the toggle, so splitting and joining act on the edited names: a row made
// "x.y.mp3" hides as "x.y" with extension "mp3".
void PropertyRun::hideExtensions()
{
    note(QStringLiteral("click Hide File Ext."));
    m_model.store();
    m_model.hidden = !m_model.hidden;
    if (m_model.hidden)
        m_model.split();
    else
        m_model.join();
    m_model.draw();
    QTest::mouseClick(w.chkHideExt, Qt::LeftButton);
    box()->setFocus();
    m_seen = {box()->text()};
}

// Each operation acts on every listed row as the table holds it, bare while extensions are hidden,
// and only then is the page drawn again at the same offset.
void PropertyRun::operation()
{
    const int which = pick(3);
    m_model.store();
    std::vector<QString> &rows = m_model.names;
    const int count = m_model.count();
    if (which == 0) {
        static const std::pair<QString, QString> pairs[] = {
            {QStringLiteral("f"), QStringLiteral("g")},   {QStringLiteral("0"), QString()},
            {QStringLiteral("txt"), QStringLiteral("md")}, {QStringLiteral("a"), QStringLiteral("A b")},
        };
        const auto &[find, replacement] = pairs[pick(std::size(pairs))];
        note(QStringLiteral("Replace ") + visible(find) + QStringLiteral(" with ") + visible(replacement));
        // QString::replace changes every occurrence: "f01.txt" with f to g gives "g01.txt", and
        // "0" with nothing takes out every zero.
        for (int i = 0; i < count; ++i)
            rows[size_t(i)].replace(find, replacement);
        clickTab(0);
        w.txtFind->setText(find);
        w.txtReplace->setText(replacement);
        QTest::mouseClick(w.cmdReplace, Qt::LeftButton);
    } else if (which == 1) {
        // Slashes are taken out, so the added text alone never makes a name fail.
        const QString text = someText(2, false).remove(QLatin1Char('/'));
        const bool before = chance(50);
        note(QStringLiteral("Add Text ") + visible(text) + (before ? QStringLiteral(" before") : QStringLiteral(" after")));
        for (int i = 0; i < count; ++i)
            rows[size_t(i)] = before ? text + rows[size_t(i)] : rows[size_t(i)] + text;
        clickTab(1);
        w.txtAddText->setText(text);
        QTest::mouseClick(w.optAddText[before ? 0 : 1], Qt::LeftButton);
        QTest::mouseClick(w.cmdAddText, Qt::LeftButton);
    } else {
        const bool zeros = chance(50);
        const bool before = chance(50);
        note(QStringLiteral("Add Numbers %1 %2").arg(zeros ? QStringLiteral("with leading zeros") : QString(), before ? QStringLiteral("before") : QStringLiteral("after")));
        // The width is the number of digits in count + 1: 30 rows give 31, width 2, numbers 01 to
        // 30; nine rows give 10, so 01 to 09.
        const int width = int(QString::number(count + 1).size());
        for (int i = 0; i < count; ++i) {
            const QString number = zeros ? QStringLiteral("%1").arg(i + 1, width, 10, QLatin1Char('0')) : QString::number(i + 1);
            rows[size_t(i)] = before ? number + rows[size_t(i)] : rows[size_t(i)] + number;
        }
        clickTab(2);
        // The checkbox toggles on a click, so it is clicked only when it differs from the choice.
        if (w.chkAddNumbers->isChecked() != zeros)
            QTest::mouseClick(w.chkAddNumbers, Qt::LeftButton);
        QTest::mouseClick(w.optAddNumbers[before ? 0 : 1], Qt::LeftButton);
        QTest::mouseClick(w.cmdAddNumbers, Qt::LeftButton);
    }
    m_model.draw();
    box()->setFocus();
    m_seen = {box()->text()};
}

// Inserts and deletes through the accessibility interface's editable text, whose positions count
// as the document's do.
void PropertyRun::assistiveTool()
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box());
    if (!accessible || !accessible->editableTextInterface()) {
        fail(QStringLiteral("the box offers assistive tools no editable text"));
        return;
    }
    // from is anywhere from the page's start to its end; to is up to three characters on, never
    // past the end.
    const int from = pick(endOf(m_model.page) + 1);
    const int to = std::min(endOf(m_model.page), from + pick(4));
    if (chance(50)) {
        const QString text = chance(50) ? someText(2, false) : QStringLiteral("\u2028");
        note(QStringLiteral("assistive tool inserts ") + visible(text) + QStringLiteral(" at %1").arg(from));
        // An inserted separator must leave the page unchanged, so the model is not touched.
        if (!holdsBreak(text)) {
            PageEdit edit{m_model.page, from};
            edit.insert(text);
        }
        accessible->editableTextInterface()->insertText(from, text);
    } else {
        note(QStringLiteral("assistive tool deletes %1 to %2").arg(from).arg(to));
        PageEdit edit{m_model.page, from};
        // A deletion over a line break must leave the page unchanged; one within a line clears
        // that run.
        if (!edit.spansLines(from, to))
            edit.clearWithinLines(from, to);
        accessible->editableTextInterface()->deleteText(from, to);
    }
}

bool PropertyRun::pageHolds()
{
    // A failure noted inside a step stops the run even when the page matches.
    if (!m_failure.isEmpty())
        return false;
    const QStringList lines = shown();
    if (lines != m_model.page)
        return fail(QStringLiteral("the page shows\n  %1\nwhere the model has\n  %2")
                        .arg(lines.join(QStringLiteral(" | ")), m_model.page.join(QStringLiteral(" | "))));
    if (w.Offset != m_model.offset)
        return fail(QStringLiteral("the page starts at row %1, not %2").arg(w.Offset).arg(m_model.offset));
    // Every page that held is one undo may come back to.
    m_seen.insert(box()->text());
    return true;
}

bool PropertyRun::renameAndCheck()
{
    const Model::Pass pass = m_model.pass();
    // The marks beside the page foresee the same pass.
    const QStringList marks = w.Label5->marks();
    for (int k = 0; k < kRows; ++k) {
        const int row = m_model.offset + k;
        // Rows past the list are unchanged; a failing row is marked as a failure before any rename
        // check.
        const QString expected = row >= m_model.count() ? PageGutter::kUnchanged
            : pass.fails[size_t(row)]                   ? PageGutter::kFail
            : pass.renames[size_t(row)]                 ? PageGutter::kRename
                                                        : PageGutter::kUnchanged;
        if (marks.value(k) != expected)
            return fail(QStringLiteral("line %1 is marked %2, not %3").arg(k).arg(marks.value(k), expected));
    }
    const int failures = int(std::count(pass.fails.begin(), pass.fails.end(), true));
    note(QStringLiteral("Rename files, OK to the %1 failures").arg(failures));
    // Messages from earlier runs are taken first, so only this rename's are counted.
    takeShownMessages();
    // One answer is queued for each failing row and one more; the boxes shown must number the
    // same.
    for (int i = 0; i <= failures; ++i)
        queueMessageAnswer(MessageAnswer::Ok);
    QTest::mouseClick(w.cmdRename, Qt::LeftButton);
    QStringList shownMessages;
    for (const ShownMessage &message : takeShownMessages())
        shownMessages.append(message.text);
    if (shownMessages.size() != failures + 1)
        return fail(QStringLiteral("%1 boxes were shown, not %2: %3")
                        .arg(shownMessages.size())
                        .arg(failures + 1)
                        .arg(shownMessages.join(QStringLiteral(" / "))));
    const QDir folder(m_root.filePath(QStringLiteral("s%1").arg(m_seed)));
    std::map<QString, QString> onDisk;
    // Hidden files count too, so every name in the folder is compared.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read ") + name);
        // Each file's contents are the name it had first, so this map reads like pass.folder.
        onDisk[name] = QString::fromUtf8(file.readAll());
    }
    // On a mismatch both maps are printed, a name and the name it had first on each entry.
    if (onDisk != pass.folder) {
        QStringList got, want;
        for (const auto &[name, was] : onDisk)
            got.append(name + QStringLiteral(" = ") + was);
        for (const auto &[name, was] : pass.folder)
            want.append(name + QStringLiteral(" = ") + was);
        return fail(QStringLiteral("the folder holds\n  %1\nwhere the model has\n  %2")
                        .arg(got.join(QStringLiteral(", ")), want.join(QStringLiteral(", "))));
    }
    return true;
}

} // namespace

// One window runs every seed in turn, each with its folder; the first seed that fails stops the
// test with its steps.
TEST_F(WindowFixture, RandomEditsOfThePageRenameExactlyWhatTheModelSays)
{
    start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    std::vector<unsigned> seeds;
    // TOLVANE_PROPERTY_SEED replays just that seed.
    if (const QByteArray only = qgetenv("TOLVANE_PROPERTY_SEED"); !only.isEmpty()) {
        seeds.push_back(only.toUInt());
    } else {
        for (unsigned seed = 1; seed <= kSequences; ++seed)
            seeds.push_back(seed);
    }
    for (const unsigned seed : seeds) {
        PropertyRun run(*this, *window, a, seed);
        if (!run.run()) {
            ADD_FAILURE() << "seed " << seed << " (TOLVANE_PROPERTY_SEED=" << seed << "): "
                          << run.failure().toStdString() << "\nsteps:\n  "
                          << run.steps().join(QStringLiteral("\n  ")).toStdString();
            // Later seeds are not run once one fails, so the failure printed is the first.
            return;
        }
    }
}
