#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <span>

class QTextCursor;

namespace tolvane {

// A name box of the page: one name a line, no wrapping. Its Text joins the lines with
// CR LF, as the page text and the page store expect. keyDown is raised for every key
// before the box handles it, with the key code: 33 for Page Up, 34 for Page Down, and for
// any other key a code that is neither.
//
// One rule holds the lines beside their rows: no change of the document, whatever makes it
// (keys, pastes, input methods, undo, assistive tools), leaves the box with another number
// of lines than the page was drawn with, or a line break (see isLineBreak) inside a line. A
// change that would is taken back whole, with the caret where it was. On top of the rule,
// the keys do what people expect: Enter, or a key that types a line break, moves to the next
// line; Backspace and Delete stop at the ends of a line; text typed, composed over or deleted
// from a selection across lines is cleared inside each line; and a paste of several lines
// (or committed text that holds line breaks) gives each further line to the next row.
class NameBox : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)

public:
    explicit NameBox(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &crlfText);

    // The baselines of the box's first lines in its viewport, one for each element of
    // `baselines`, for the column of marks beside them. Lines past the end of the text are
    // where they would stand.
    void lineBaselines(std::span<qreal> baselines) const;

    static constexpr int kPageUp = 33;
    static constexpr int kPageDown = 34;
    // The key code for a key event: 33 and 34 for the page keys only.
    static int keyCodeOf(const QKeyEvent *event);

Q_SIGNALS:
    void keyDown(int keyCode, Qt::KeyboardModifiers shift);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool pageCaretInView(QKeyEvent *event);
    bool wholeTextInView() const;
    bool handleLineKey(QKeyEvent *event);
    void typeLines(const QString &text);
    void insertLines(const QString &text);
    void cutKeepingLines();
    void deleteKeepingLines();
    bool selectionSpansLines(const QTextCursor &cursor) const;
    void clearWithinLines(QTextCursor &cursor);
    void checkLines(int from, int removed, int added);
    void holdLines();
    void noteCaret();
    void takeBack();

    QString m_drawnText; // the text last drawn, while the box is unmodified since
    int m_lines = 1; // the number of lines of the page as drawn, which every edit keeps
    QString m_held; // the raw text after the last change that kept the rule
    int m_caretPosition = 0, m_caretAnchor = 0; // the caret while the rule held
    bool m_drawing = false; // a page is being drawn
    bool m_broken = false; // the change under way breaks the rule
    bool m_takingBack = false;
};

} // namespace tolvane
