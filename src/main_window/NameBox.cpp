#include "main_window/NameBox.h"

#include "names/PageText.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace tolvane {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Whether a key types its text, as the box itself decides: printable text, not with Ctrl
// alone or Ctrl and Shift (Ctrl+K types no "k"; Ctrl with Alt is AltGr on some keyboards).
bool typesText(const QKeyEvent *event)
{
    const QString typed = event->text();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    return !typed.isEmpty() && typed.at(0).isPrint() && modifiers != Qt::ControlModifier
        && modifiers != (Qt::ControlModifier | Qt::ShiftModifier);
}

bool isDeletion(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
        || event->matches(QKeySequence::DeleteStartOfWord)
        || event->matches(QKeySequence::DeleteEndOfWord)
        || event->matches(QKeySequence::DeleteEndOfLine);
}

} // namespace

NameBox::NameBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    // A drop moves text in ways that could join lines; names are typed or pasted.
    setAcceptDrops(false);
    document()->setDocumentMargin(1);
    // The rule of the lines: checked on every change of the document, whatever made it, and
    // enforced before anyone else hears of the change (these run before later connections).
    connect(document(), &QTextDocument::contentsChange, this, &NameBox::checkLines);
    connect(document(), &QTextDocument::contentsChanged, this, &NameBox::holdLines);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &NameBox::noteCaret);
    connect(this, &QPlainTextEdit::selectionChanged, this, &NameBox::noteCaret);
}

int NameBox::keyCodeOf(const QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_PageUp)
        return kPageUp;
    if (key == Qt::Key_PageDown)
        return kPageDown;
    // Letters and digits keep their codes; no other key may be mistaken for a page key.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    return 0;
}

QString NameBox::text() const
{
    // The raw text keeps every character as typed (toPlainText would turn no-break spaces
    // into spaces); its paragraph and line separators are the line breaks of the page.
    QString raw = document()->toRawText();
    QString result;
    result.reserve(raw.size() + 40);
    for (const QChar c : std::as_const(raw)) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            result += kCrLf;
        else
            result += c;
    }
    return result;
}

void NameBox::setText(const QString &crlfText)
{
    // Drawing the same page again over an untouched box changes nothing the user can see;
    // skipping it keeps loads and page moves cheap.
    if (crlfText == m_drawnText && !document()->isModified() && !m_drawnText.isNull())
        return;
    QString plain = crlfText;
    plain.replace(kCrLf, QStringLiteral("\n"));
    // The page is written over the old one in a single edit, with undo off (which also
    // empties the undo stack): it is laid out once, when the edit ends, and the scroll bars
    // see only the new page. (setPlainText would lay it out twice, and first tell the scroll
    // bars of an empty box, so that they are drawn again even when nothing of theirs
    // changed.) Its lines keep their shaped glyphs: otherwise each line is shaped again when
    // it is drawn and when the caret is placed on it.
    // The caret goes to the start first, where the edit leaves it alone: the new page goes in
    // behind the old one, then the old one is taken away. Moving a caret that stood at the end
    // of the new page would lay out every line above it, drawn or not.
    QTextDocument *page = document();
    const QScopedValueRollback drawing(m_drawing, true);
    setTextCursor(QTextCursor(page));
    page->setUndoRedoEnabled(false);
    const int oldEnd = page->characterCount() - 1;
    QTextCursor edit(page);
    edit.beginEditBlock();
    edit.setPosition(oldEnd);
    edit.insertText(plain);
    edit.setPosition(0);
    edit.setPosition(oldEnd, QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    for (QTextBlock line = page->begin(); line.isValid(); line = line.next())
        line.layout()->setCacheEnabled(true);
    edit.endEditBlock();
    page->setUndoRedoEnabled(true);
    page->setModified(false);
    if (textCursor().position() != 0) // an empty old page: the caret was where the text went in
        setTextCursor(QTextCursor(page));
    m_drawnText = crlfText;
    m_lines = page->blockCount();
    m_held = page->toRawText();
    m_caretPosition = m_caretAnchor = 0;
}

// A change that leaves the box with another number of lines than the page was drawn with, or
// with a line break inside a line (which the box would draw as two lines and the page store
// read as two), breaks the rule; it is taken back as soon as the change is complete.
void NameBox::checkLines(int from, int, int added)
{
    if (m_drawing || m_takingBack)
        return;
    const QTextDocument *page = document();
    if (page->blockCount() != m_lines) {
        m_broken = true;
        return;
    }
    for (int at = from; at < from + added; ++at) {
        // Each line ends in the document's own paragraph separator; any other break is in a line.
        if (const QChar c = page->characterAt(at); isLineBreak(c) && c != QChar::ParagraphSeparator) {
            m_broken = true;
            return;
        }
    }
}

void NameBox::holdLines()
{
    if (m_drawing || m_takingBack)
        return;
    if (m_broken)
        takeBack();
    else
        m_held = document()->toRawText();
}

// Where the user's caret and selection are, while the lines hold.
void NameBox::noteCaret()
{
    if (m_drawing || m_takingBack || m_broken)
        return;
    const QTextCursor cursor = textCursor();
    m_caretPosition = cursor.position();
    m_caretAnchor = cursor.anchor();
}

// Takes the change back as a whole: the text as it was before it, the caret where the user
// had it, and nothing of the change left to redo.
void NameBox::takeBack()
{
    const QScopedValueRollback guard(m_takingBack, true);
    m_broken = false;
    QTextDocument *page = document();
    if (page->isUndoAvailable())
        page->undo();
    if (const QString now = page->toRawText(); now != m_held) {
        // The undo went back further (the document merged the change with the typing before
        // it) or the change was not on the undo stack: what differs is written back.
        const qsizetype common = std::min(now.size(), m_held.size());
        qsizetype head = 0;
        while (head < common && now[head] == m_held[head])
            ++head;
        qsizetype tail = 0;
        while (tail < common - head && now[now.size() - 1 - tail] == m_held[m_held.size() - 1 - tail])
            ++tail;
        QTextCursor restore(page);
        restore.setPosition(int(head));
        restore.setPosition(int(now.size() - tail), QTextCursor::KeepAnchor);
        restore.insertText(m_held.mid(head, m_held.size() - head - tail));
    }
    page->clearUndoRedoStacks(QTextDocument::RedoStack);
    // Text still being composed went with the change.
    for (QTextBlock line = page->begin(); line.isValid(); line = line.next()) {
        if (!line.layout()->preeditAreaText().isEmpty())
            line.layout()->setPreeditArea(-1, QString());
    }
    const int end = page->characterCount() - 1;
    QTextCursor caret(page);
    caret.setPosition(std::min(m_caretAnchor, end));
    caret.setPosition(std::min(m_caretPosition, end), QTextCursor::KeepAnchor);
    setTextCursor(caret);
}

void NameBox::lineBaselines(std::span<qreal> baselines) const
{
    // One walk down the blocks: each line's top is the one above it plus that line's height,
    // as the box itself places them. Asking the box for each block's geometry in turn would
    // walk from the top again for every line. A block is laid out, if it is not yet, when its
    // height is asked for, so that each baseline is where the line will be drawn.
    const QFontMetricsF metrics(font());
    QTextBlock block = document()->firstBlock();
    qreal top = blockBoundingGeometry(block).top() + contentOffset().y();
    qreal last = top + document()->documentMargin() + metrics.ascent();
    size_t line = 0;
    for (; line < baselines.size() && block.isValid(); ++line, block = block.next()) {
        const qreal height = blockBoundingRect(block).height();
        const QTextLayout *layout = block.layout();
        last = layout && layout->lineCount() > 0 ? top + layout->lineAt(0).y() + layout->lineAt(0).ascent()
                                                 : top + document()->documentMargin() + metrics.ascent();
        baselines[line] = last;
        top += height;
    }
    // Past the end of the text: a line's spacing below the last one each.
    for (qreal step = 1; line < baselines.size(); ++line, ++step)
        baselines[line] = last + step * metrics.lineSpacing();
}

void NameBox::keyPressEvent(QKeyEvent *event)
{
    Q_EMIT keyDown(keyCodeOf(event), event->modifiers());
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (pageCaretInView(event)) {
        event->accept();
        return;
    }
    if (handleLineKey(event)) {
        event->accept();
        return;
    }
    // Any other key is the box's own. Should it add or remove a line after all (Backspace at
    // the start of a line, Delete at its end), the rule of the lines takes its edit back.
    QPlainTextEdit::keyPressEvent(event);
}

// Page Up and Page Down while the whole text is in view and not scrolled: the box would move
// the caret a line at a time, keeping its column, up to the first line or down to the last,
// and scroll nothing. The same moves in one step, without measuring every line on the way.
// Returns false for anything else, which the box pages itself.
bool NameBox::pageCaretInView(QKeyEvent *event)
{
    const bool select = event->matches(QKeySequence::SelectNextPage) || event->matches(QKeySequence::SelectPreviousPage);
    const bool down = event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage);
    if (!select && !down && !event->matches(QKeySequence::MoveToPreviousPage))
        return false;
    const auto direction = down ? QTextCursor::Down : QTextCursor::Up;
    const auto mode = select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    if (verticalScrollBar()->value() != 0 || !wholeTextInView())
        return false;
    ensureCursorVisible();
    QTextCursor cursor = textCursor();
    cursor.movePosition(direction, mode, document()->blockCount());
    setTextCursor(cursor);
    // A selection made with the keys is offered as the primary selection, as the box does.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (mode == QTextCursor::KeepAnchor && cursor.hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
    return true;
}

// Whether every line from the first shown to the last fits in the viewport, measured as the
// box measures a page.
bool NameBox::wholeTextInView() const
{
    const qreal bottom = QRectF(viewport()->rect()).translated(-contentOffset()).bottom();
    qreal height = 0;
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        height += blockBoundingRect(block).height();
        if (height > bottom)
            return false;
    }
    return true;
}

// The keys that act on lines: Enter, keys that type a line break, pastes, and edits of a
// selection across lines. Returns whether the key was dealt with. (Backspace at the start of
// a line and Delete at its end are left to the box, and the rule of the lines.)
bool NameBox::handleLineKey(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // On the last line the caret stays; the selection goes either way.
        cursor.clearSelection();
        cursor.movePosition(QTextCursor::NextBlock);
        setTextCursor(cursor);
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return true;
    }
    if (event->matches(QKeySequence::Cut)) {
        cutKeepingLines();
        return true;
    }
    if (event->matches(QKeySequence::DeleteCompleteLine)) {
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        setTextCursor(cursor);
        return true;
    }
    if (isDeletion(event) && selectionSpansLines(cursor)) {
        deleteKeepingLines();
        return true;
    }
    if (const QString typed = event->text(); typesText(event) && std::any_of(typed.begin(), typed.end(), isLineBreak)) {
        typeLines(typed);
        return true;
    }
    if (typesText(event) && selectionSpansLines(cursor)) {
        const QString line = event->text();
        cursor.beginEditBlock();
        clearWithinLines(cursor);
        cursor.insertText(line);
        cursor.endEditBlock();
        setTextCursor(cursor);
        return true;
    }
    return false;
}

// Text typed with line breaks in it (a key that types U+2028, say): each break moves on to
// the start of the next line, as Enter does, and the text between goes in at the caret.
void NameBox::typeLines(const QString &text)
{
    const QStringList parts = splitLines(text);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            cursor.clearSelection();
            cursor.movePosition(QTextCursor::NextBlock);
        }
        if (parts.at(i).isEmpty())
            continue;
        if (selectionSpansLines(cursor))
            clearWithinLines(cursor);
        cursor.insertText(parts.at(i));
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void NameBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const QString commit = event->commitString();
    const bool breaks = std::any_of(commit.begin(), commit.end(), isLineBreak);
    QTextCursor cursor = textCursor();
    // The box takes out the selection for any text that comes in, composed or committed.
    const bool overLines = selectionSpansLines(cursor)
        && (!commit.isEmpty() || event->replacementLength() > 0
            || event->preeditString() != cursor.block().layout()->preeditAreaText());
    if (!breaks && !overLines) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // Text composed or committed over a selection across lines clears it inside each line, as
    // typing over it does; committed text that holds line breaks replaces the range it names
    // and goes in as a paste would, before the text still being composed. One step to undo.
    cursor.beginEditBlock();
    if (overLines) {
        clearWithinLines(cursor);
        setTextCursor(cursor);
    }
    if (breaks) {
        QTextCursor replaced = textCursor();
        replaced.removeSelectedText();
        const int end = document()->characterCount() - 1;
        const int from = std::clamp(replaced.position() + event->replacementStart(), 0, end);
        replaced.setPosition(from);
        replaced.setPosition(std::clamp(from + event->replacementLength(), 0, end), QTextCursor::KeepAnchor);
        setTextCursor(replaced);
        insertLines(commit);
        QInputMethodEvent rest(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&rest);
    } else {
        QPlainTextEdit::inputMethodEvent(event);
    }
    cursor.endEditBlock();
    event->accept();
}

void NameBox::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source || !source->hasText())
        return;
    insertLines(source->text());
}

// The first line goes in at the caret, over the selection; each further line replaces the
// whole of the next line of the box; lines past the last line of the box are dropped. One
// closing break ends the last line given (a name copied with its line ending) and starts none.
void NameBox::insertLines(const QString &text)
{
    QStringView given(text);
    if (!given.isEmpty() && isLineBreak(given.back()))
        given.chop(given.endsWith(kCrLf) ? 2 : 1);
    const QStringList lines = splitLines(given);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (selectionSpansLines(cursor))
        clearWithinLines(cursor);
    cursor.insertText(lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!cursor.movePosition(QTextCursor::NextBlock))
            break;
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(lines.at(i));
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void NameBox::cutKeepingLines()
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    copy();
    if (!isReadOnly())
        deleteKeepingLines();
}

void NameBox::deleteKeepingLines()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    clearWithinLines(cursor);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

bool NameBox::selectionSpansLines(const QTextCursor &cursor) const
{
    if (!cursor.hasSelection())
        return false;
    return document()->findBlock(cursor.selectionStart()) != document()->findBlock(cursor.selectionEnd());
}

// Removes the selected text of each line the selection touches, keeping every line break;
// the cursor ends where the selection began.
void NameBox::clearWithinLines(QTextCursor &cursor)
{
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QTextBlock first = document()->findBlock(start);
    QTextBlock block = document()->findBlock(end);
    // From the last line up, so that the positions still to come stay valid.
    while (block.isValid()) {
        const int from = std::max(start, block.position());
        const int to = std::min(end, block.position() + block.length() - 1);
        if (to > from) {
            QTextCursor part(document());
            part.setPosition(from);
            part.setPosition(to, QTextCursor::KeepAnchor);
            part.removeSelectedText();
        }
        if (block == first)
            break;
        block = block.previous();
    }
    cursor.setPosition(start);
}

void NameBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    for (QAction *action : menu->actions()) {
        // Cut and Delete of the menu must keep the lines as the keys do.
        if (action->objectName() == QLatin1String("edit-cut")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &NameBox::cutKeepingLines);
        } else if (action->objectName() == QLatin1String("edit-delete")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &NameBox::deleteKeepingLines);
        }
    }
    menu->exec(event->globalPos());
    delete menu;
}

} // namespace tolvane
