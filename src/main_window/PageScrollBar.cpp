#include "main_window/PageScrollBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>

namespace tolvane {

namespace {

constexpr int kFocusFrame = 2; // pixels

} // namespace

PageScrollBar::PageScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
}

QRect PageScrollBar::handleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void PageScrollBar::sliderChange(SliderChange change)
{
    // At either end of the range the arrow buttons change how they look, and a bar that was
    // never drawn has nothing to keep: those redraw it all.
    const bool atEnd = value() == minimum() || value() == maximum();
    if (change != SliderValueChange || atEnd || m_drawnAtEnd || m_drawnHandle.isEmpty()) {
        QScrollBar::sliderChange(change);
        return;
    }
    // Only the handle moved: what lies between its old place and its new one is all that
    // changes, whichever side of the handle a style draws differently. Styles draw outlines
    // and shadows a little past the handle's own rectangle, hence the margin.
    const QRect handle = handleRect();
    if (handle != m_drawnHandle) {
        const int margin = std::max(4, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) / 2);
        update(handle.united(m_drawnHandle).adjusted(-margin, -margin, margin, margin) & rect());
    }
}

void PageScrollBar::paintEvent(QPaintEvent *event)
{
    QScrollBar::paintEvent(event);
    if (hasFocus()) {
        // Styles draw no focus on a scroll bar: a frame in the selection colour shows it.
        QPainter painter(this);
        painter.setClipRegion(event->region());
        painter.setPen(QPen(palette().color(QPalette::Highlight), kFocusFrame));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(kFocusFrame / 2.0, kFocusFrame / 2.0, -kFocusFrame / 2.0,
                                                 -kFocusFrame / 2.0));
    }
    m_drawnHandle = handleRect();
    m_drawnAtEnd = value() == minimum() || value() == maximum();
}

} // namespace tolvane
