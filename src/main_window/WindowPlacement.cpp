/*
 * Centres a window's frame in its screen's available area the first time the window shows,
 * watching it through an event filter. Until the window system reports real frame margins, a
 * style-based estimate is used. The first Move or Resize after which margins become known ends the
 * estimate and moves the window again if they differ.
 */
#include "main_window/WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace tolvane {

QPoint frameTopLeftInside(QSize frame, const QRect &area)
{
    const auto along = [](int size, int start, int room) {
        // A frame of 800 in a room of 1000 starting at 0 goes to 100; a frame of 1200 goes to 0.
        return size <= room ? start + (room - size) / 2 : start;
    };
    return {along(frame.width(), area.left(), area.width()), along(frame.height(), area.top(), area.height())};
}

WindowPlacement::WindowPlacement(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

QMargins WindowPlacement::estimatedFrame(const QWidget *window)
{
    const QStyle *style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    return {border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), border, border};
}

QMargins WindowPlacement::knownFrame() const
{
    const QWindow *handle = m_window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void WindowPlacement::place(const QMargins &frame)
{
    const QScreen *screen = m_window->screen();
    if (!screen)
        return;
    // Kept so that a real frame equal to the estimate causes no second move.
    m_frameUsed = frame;
    const QSize frameSize = m_window->size().grownBy(frame);
    // A window's position is that of its frame.
    m_window->move(frameTopLeftInside(frameSize, screen->availableGeometry()));
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::Show && !m_placed) {
        m_placed = true;
        QMargins frame = knownFrame();
        // Null margins mean the window system has not reported a frame yet.
        m_frameEstimated = frame.isNull();
        if (m_frameEstimated)
            frame = estimatedFrame(m_window);
        place(frame);
    } else if (m_frameEstimated && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const QMargins frame = knownFrame();
        if (!frame.isNull()) {
            m_frameEstimated = false;
            if (frame != m_frameUsed)
                place(frame);
        }
    }
    // Returning false passes every event on to the window unchanged.
    return false;
}

} // namespace tolvane
