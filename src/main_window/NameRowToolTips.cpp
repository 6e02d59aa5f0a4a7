/*
 * Answers tooltip events on a text box's viewport with the whole text of the line under the
 * pointer, when that line runs past either side of the viewport; the filter swallows every such
 * event and either shows the tip or hides any shown one.
 */
#include "main_window/NameRowToolTips.h"

#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

namespace tolvane {

NameRowToolTips::NameRowToolTips(QPlainTextEdit *box)
    : QObject(box), m_box(box), m_viewport(box->viewport())
{
    m_viewport->installEventFilter(this);
}

QString NameRowToolTips::hiddenNameAt(const QPoint &pos) const
{
    const QTextCursor cursor = m_box->cursorForPosition(pos);
    const QTextBlock block = cursor.block();
    if (!block.isValid() || block.text().isEmpty())
        return {};
    // Where the line begins and ends on screen, scrolled sideways as the box is.
    QTextCursor edge(block);
    const QRect first = m_box->cursorRect(edge);
    edge.movePosition(QTextCursor::EndOfBlock);
    const QRect last = m_box->cursorRect(edge);
    // cursorForPosition gives the nearest line even for a point above or below it, so a pointer
    // outside the line's own row gets no tip.
    if (pos.y() < first.top() || pos.y() > first.bottom())
        return {};
    const QRect seen = m_box->viewport()->rect();
    // Scrolled sideways, a line whose start sits left of the viewport counts as hidden, as does
    // one whose end passes its right edge.
    if (first.left() >= seen.left() && last.left() <= seen.right())
        return {};
    return block.text();
}

bool NameRowToolTips::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && watched == m_viewport) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString name = hiddenNameAt(help->pos());
        if (name.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), name, m_viewport);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tolvane
