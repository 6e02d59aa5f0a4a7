#include "main_window/NameBox.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>

namespace tolvane {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

int keyCodeOf(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
        return NameBox::kPageUp;
    case Qt::Key_PageDown:
        return NameBox::kPageDown;
    default:
        // Letters and digits keep their own codes; other keys are of no interest here.
        return event->key() < 0x80 ? event->key() : 0;
    }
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
    document()->setDocumentMargin(1);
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
    setPlainText(plain);
    m_drawnText = crlfText;
}

qreal NameBox::lineBaseline(int line) const
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (block.isValid() && block.layout() && block.layout()->lineCount() > 0) {
        const QRectF rect = blockBoundingGeometry(block).translated(contentOffset());
        return rect.top() + block.layout()->lineAt(0).y() + block.layout()->lineAt(0).ascent();
    }
    // Past the end of the text: where the line would stand.
    const QFontMetricsF metrics(font());
    return contentOffset().y() + document()->documentMargin() + line * metrics.lineSpacing()
        + metrics.ascent();
}

void NameBox::keyPressEvent(QKeyEvent *event)
{
    Q_EMIT keyDown(keyCodeOf(event), event->modifiers());
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace tolvane
