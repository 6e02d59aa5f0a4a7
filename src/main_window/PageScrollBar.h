#pragma once

#include <QScrollBar>

namespace tolvane {

// The page scroll bar. A move of its handle redraws the stretch from where the handle was to
// where it is, not the whole bar: paging through a long list then draws a small piece of the
// bar at each key, where a full redraw would cost as much as drawing the page's names. It
// shows that it has the focus with a frame in the selection colour.
class PageScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit PageScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect handleRect() const;

    QRect m_drawnHandle; // where the handle was last drawn
    bool m_drawnAtEnd = true; // whether it was drawn at either end of the range
};

} // namespace tolvane
