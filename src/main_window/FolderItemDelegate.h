#pragma once

#include <QStyledItemDelegate>

namespace tolvane {

// Draws the folder chooser's entries indented by their depth (an item's depthRole value), so
// that the text stays the plain folder name for type-ahead and screen readers. A name too
// long for its line is shortened once, at its end, and shown whole as its tooltip.
class FolderItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    FolderItemDelegate(int depthRole, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // The indent of an item at depth 1, in pixels, for the font of the list.
    static int indentStep(const QFontMetrics &metrics);

private:
    int indent(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    int m_depthRole;
};

} // namespace tolvane
