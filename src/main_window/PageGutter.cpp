/*
 * Draws one mark per page row in a label beside a NameBox, each on that box's line baseline mapped
 * into the label's coordinates. setMarks pads or cuts the states and reasons to kPageRows, stops
 * early when nothing changed, and rebuilds the spoken description. paintEvent records the
 * baselines it drew at, and the box's updateRequest asks for a repaint only when those have moved.
 * Tooltips go through lineAt, which uses the same baselines to find the row under the pointer.
 */
#include "main_window/PageGutter.h"

#include "main_window/Contrast.h"
#include "main_window/NameBox.h"
#include "names/NameLimits.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace tolvane {

namespace {

// The colour of a mark that will fail, darkened or lightened as the background asks.
const QColor kErrorColour(0xda, 0x44, 0x53);

// Any state other than rename or fail, including an empty or unknown word, draws as ">".
QString markFor(const QString &state)
{
    if (state == PageGutter::kRename)
        return QStringLiteral("*");
    if (state == PageGutter::kFail)
        return QStringLiteral("!");
    return QStringLiteral(">");
}

QString describe(const QString &state, const QString &reason)
{
    if (state == PageGutter::kRename)
        return QStringLiteral("will be renamed");
    if (state == PageGutter::kFail)
        return QStringLiteral("will fail: ") + reason;
    return QStringLiteral("unchanged");
}

} // namespace

PageGutter::PageGutter(NameBox *lines, QWidget *parent) : QLabel(parent), m_lines(lines)
{
    QStringList marks;
    for (int i = 0; i < kPageRows; ++i)
        marks.append(QStringLiteral(">"));
    // The label's own text is kPageRows ">" joined by spaces; paintEvent draws the marks itself,
    // so this text serves only what QLabel derives from its text.
    setText(marks.join(QLatin1Char(' ')));
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("What renaming will do"));
    // m_marks starts empty, so this first call fills every row with kUnchanged and empty reasons,
    // then repaints and emits marksChanged.
    setMarks({}, {});
    // The box redraws for many reasons (its caret blinks, a line is typed in); the marks
    // move only when its lines do.
    connect(m_lines, &QPlainTextEdit::updateRequest, this, [this] {
        if (baselines() != m_drawnBaselines)
            update();
    });
}

void PageGutter::setMarks(const QStringList &marks, const QStringList &reasons)
{
    // Entries past kPageRows are dropped and missing ones become kUnchanged with an empty reason:
    // two marks give those two rows, then all others unchanged.
    QStringList states = marks.mid(0, kPageRows);
    while (states.size() < kPageRows)
        states.append(kUnchanged);
    QStringList why = reasons.mid(0, kPageRows);
    while (why.size() < kPageRows)
        why.append(QString());
    // Equal input returns before update and marksChanged, so setting the same page again costs
    // nothing and emits nothing.
    if (states == m_marks && why == m_reasons)
        return;
    m_marks = states;
    m_reasons = why;

    // Assistive tools hear the lines that will change, not 21 marks.
    QStringList spoken;
    for (int line = 0; line < kPageRows; ++line) {
        if (m_marks[line] != kUnchanged)
            spoken.append(QStringLiteral("line %1 %2").arg(line + 1).arg(describe(m_marks[line], m_reasons[line])));
    }
    setAccessibleDescription(spoken.isEmpty() ? QStringLiteral("no line of the page will be renamed")
                                              : spoken.join(QStringLiteral("; ")));
    update();
    Q_EMIT marksChanged();
}

qreal PageGutter::lineOffset() const
{
    // Box baselines are relative to its viewport; this is the viewport's top minus the label's
    // top, both in the shared window. With the viewport at 40 and the label at 30, each baseline
    // moves down 10.
    const QPoint viewportTop = m_lines->viewport()->mapTo(window(), QPoint(0, 0));
    return viewportTop.y() - mapTo(window(), QPoint(0, 0)).y();
}

std::array<qreal, kPageRows> PageGutter::baselines() const
{
    std::array<qreal, kPageRows> lines{};
    m_lines->lineBaselines(lines);
    const qreal offset = lineOffset();
    for (qreal &line : lines)
        line += offset;
    return lines;
}

int PageGutter::lineAt(int y) const
{
    const QFontMetricsF metrics(m_lines->font());
    const std::array<qreal, kPageRows> lines = baselines();
    for (int line = 0; line < kPageRows; ++line) {
        // A row spans from its baseline minus the ascent for one line spacing; a y between or
        // outside all rows gives -1.
        const qreal top = lines[size_t(line)] - metrics.ascent();
        if (y >= top && y < top + metrics.lineSpacing())
            return line;
    }
    return -1;
}

bool PageGutter::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int line = lineAt(help->pos().y());
        // Unchanged rows and points off every row hide any shown tip; returning true keeps QLabel
        // from handling the tooltip itself.
        if (line >= 0 && m_marks[line] != kUnchanged)
            QToolTip::showText(help->globalPos(), describe(m_marks[line], m_reasons[line]), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

QColor PageGutter::markColour(const QString &state) const
{
    const QColor wanted = state == kFail ? kErrorColour
        : state == kRename             ? palette().color(QPalette::Highlight)
                                       : palette().color(QPalette::Text);
    // A little above the 4.5 asked of text, so that the smoothed edges of a mark a few pixels
    // wide still reach 4.5 where its strokes are drawn whole.
    constexpr qreal kMarkContrast = 5;
    return readableOn(wanted, palette().color(backgroundRole()), kMarkContrast);
}

void PageGutter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont normal = m_lines->font();
    QFont bold = normal;
    bold.setBold(true);
    // Stored while drawing so the updateRequest handler compares against where the marks really
    // stand.
    m_drawnBaselines = baselines();
    for (int line = 0; line < kPageRows; ++line) {
        const QString &state = m_marks[line];
        const QString mark = markFor(state);
        painter.setFont(state == kUnchanged ? normal : bold);
        painter.setPen(markColour(state));
        // On whole pixels, where the font's hinting puts its stems.
        const qreal x = qRound((width() - QFontMetricsF(painter.font()).horizontalAdvance(mark)) / 2);
        painter.drawText(QPointF(x, m_drawnBaselines[size_t(line)]), mark);
    }
}

} // namespace tolvane
