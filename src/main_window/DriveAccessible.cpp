/*
 * Presents the drive chooser to assistive tools as a combo box whose value is its current text and
 * whose one child is its popup list view. The expanded and collapsed states follow whether that
 * view is visible, and both offered actions open or close the popup.
 */
#include "main_window/DriveAccessible.h"

#include "main_window/DriveChooser.h"

#include <QAbstractItemView>

namespace tolvane {

DriveAccessible::DriveAccessible(DriveChooser *chooser)
    : QAccessibleWidget(chooser, QAccessible::ComboBox)
{
}

DriveChooser *DriveAccessible::chooser() const
{
    // The constructor only accepts a DriveChooser, so this cast matches the widget handed to the
    // base class.
    return static_cast<DriveChooser *>(widget());
}

QString DriveAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return chooser()->currentText();
    // The tooltip repeats the value; only a description given on purpose describes the box.
    if (t == QAccessible::Description)
        return chooser()->accessibleDescription();
    return QAccessibleWidget::text(t);
}

QAccessible::State DriveAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // The popup's view is visible only while the list is open, so this one test drives all three
    // state flags.
    const bool open = chooser()->view()->isVisible();
    state.expandable = true;
    state.expanded = open;
    state.collapsed = !open;
    return state;
}

int DriveAccessible::childCount() const
{
    return 1; // the list of places
}

QAccessibleInterface *DriveAccessible::child(int index) const
{
    // Index 0 is the only child; any other index, negative ones included, gives nullptr.
    return index == 0 ? QAccessible::queryAccessibleInterface(chooser()->view()) : nullptr;
}

int DriveAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return child && child->object() == chooser()->view() ? 0 : -1;
}

QStringList DriveAccessible::actionNames() const
{
    return {QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction()};
}

void DriveAccessible::doAction(const QString &actionName)
{
    if (actionName == QAccessibleActionInterface::showMenuAction()
        || actionName == QAccessibleActionInterface::pressAction()) {
        // Either action toggles, so a second press closes a list the first one opened.
        if (chooser()->view()->isVisible())
            chooser()->hidePopup();
        else
            chooser()->showPopup();
    }
}

} // namespace tolvane
