/*
 * Indents each entry by its depth times the width of two spaces in the list's font. The delegate
 * moves the paint rectangle right and widens the size hint by that amount, leaving the item text
 * unchanged. helpEvent rebuilds the same indented rectangle, clipped to the viewport, and shows
 * the full text as a tooltip only when it does not fit.
 */
#include "main_window/FolderItemDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace tolvane {

FolderItemDelegate::FolderItemDelegate(int depthRole, QObject *parent)
    : QStyledItemDelegate(parent), m_depthRole(depthRole)
{
}

int FolderItemDelegate::indentStep(const QFontMetrics &metrics)
{
    // Two spaces of the list's font: the step the list has always shown.
    return metrics.horizontalAdvance(QStringLiteral("  "));
}

int FolderItemDelegate::indent(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // An item without depth data yields 0, so it is not indented. Depth 3 with a two-space width
    // of 8 px gives 24 px.
    return index.data(m_depthRole).toInt() * indentStep(option.fontMetrics);
}

void FolderItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem shifted(option);
    shifted.rect.setLeft(shifted.rect.left() + indent(option, index));
    QStyledItemDelegate::paint(painter, shifted, index);
}

QSize FolderItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += indent(option, index);
    return size;
}

bool FolderItemDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !view || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    // This repeats paint's shift, so the measured text rectangle matches what is drawn.
    item.rect.setLeft(item.rect.left() + indent(option, index));
    // Only the part of the line inside the list is seen.
    item.rect.setRight(std::min(item.rect.right(), view->viewport()->rect().right()));
    const QStyle *style = view->style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
    // The margin is counted on both sides of the text. For example, a focus margin of 2 needs 6 px
    // beyond the text's advance.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    if (item.fontMetrics.horizontalAdvance(item.text) + 2 * margin > text.width()) {
        QToolTip::showText(event->globalPos(), item.text, view->viewport(), option.rect);
    } else {
        QToolTip::hideText();
    }
    // True is returned on both paths, so the base class never shows a tooltip of its own for these
    // entries.
    return true;
}

} // namespace tolvane
