#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tolvane {

// Where a window whose frame (title bar and borders included) has the given size goes in a
// screen's available area: centred along each side where it fits, and where it does not,
// with its left or top edge on the area's, so that its title bar can always be reached.
QPoint frameTopLeftInside(QSize frame, const QRect &area);

// Places a window by frameTopLeftInside() when it first shows, on the screen it shows on.
// Until the window system has put its frame around it the frame is estimated from the
// style's title bar; should the real frame turn out otherwise, the window is placed once more.
class WindowPlacement : public QObject
{
public:
    explicit WindowPlacement(QWidget *window);

    // The frame the window system will likely put around a window, until it tells: the
    // style's title bar above, its frame width on the other sides.
    static QMargins estimatedFrame(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(const QMargins &frame);
    QMargins knownFrame() const;

    QWidget *m_window;
    bool m_placed = false;
    bool m_frameEstimated = false;
    QMargins m_frameUsed;
};

} // namespace tolvane
