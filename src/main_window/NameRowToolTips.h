#pragma once

#include <QObject>

class QPlainTextEdit;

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
};

} // namespace tolvane
