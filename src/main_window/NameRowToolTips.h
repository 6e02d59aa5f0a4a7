#pragma once

#include <QObject>

class QPlainTextEdit;
class QWidget;

namespace tolvane {

// Shows, while the pointer rests on a line of a name box, that line's whole name as a tooltip
// when the box does not show all of it. It only reads the box.
class NameRowToolTips : public QObject
{
    Q_OBJECT

public:
    // Watches the box's viewport; the box owns the watcher.
    explicit NameRowToolTips(QPlainTextEdit *box);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The whole name of the line at pos (viewport coordinates), or an empty text when that
    // line shows whole or there is no line there.
    QString hiddenNameAt(const QPoint &pos) const;

private:
    QPlainTextEdit *m_box;
    // Kept apart from the box: while the box is being destroyed, its viewport still sends
    // events here, and the box must not be asked for anything then.
    QWidget *m_viewport;
};

} // namespace tolvane
