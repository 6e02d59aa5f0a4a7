#include "main_window/PageGutter.h"

#include "main_window/NameBox.h"
#include "names/NameLimits.h"

#include <QPainter>

namespace tolvane {

PageGutter::PageGutter(NameBox *lines, QWidget *parent) : QLabel(parent), m_lines(lines)
{
    QStringList marks;
    for (int i = 0; i < kPageRows; ++i)
        marks.append(QStringLiteral(">"));
    setText(marks.join(QLatin1Char(' ')));
    setAutoFillBackground(true);
    connect(m_lines, &QPlainTextEdit::updateRequest, this, [this] { update(); });
}

void PageGutter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_lines->font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(m_lines->font());
    const qreal x = (width() - metrics.horizontalAdvance(QLatin1Char('>'))) / 2;
    const QPoint viewportTop = m_lines->viewport()->mapTo(window(), QPoint(0, 0));
    const qreal offset = viewportTop.y() - mapTo(window(), QPoint(0, 0)).y();
    for (int line = 0; line < kPageRows; ++line)
        painter.drawText(QPointF(x, offset + m_lines->lineBaseline(line)), QStringLiteral(">"));
}

} // namespace tolvane
