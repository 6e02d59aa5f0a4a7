/*
 * Hooks a factory into Qt's accessibility that picks an interface by the widget's exact class
 * name: the two windows, the filler buttons and the drive chooser get their own roles or
 * interface, and everything else is left to other factories.
 */
#include "main_window/AccessibleRoles.h"

#include "about/frmAbout.h"
#include "main_window/DriveAccessible.h"
#include "main_window/DriveChooser.h"
#include "main_window/FillerButton.h"
#include "main_window/frmMain.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tolvane {

namespace {

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    // An exact name match, so a subclass that declares its own Q_OBJECT is not matched.
    const auto is = [&className](const QMetaObject &meta) {
        return className == QLatin1String(meta.className());
    };
    if (is(frmMain::staticMetaObject) || is(frmAbout::staticMetaObject))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (is(FillerButton::staticMetaObject))
        return new QAccessibleWidget(widget, QAccessible::Whitespace);
    if (is(DriveChooser::staticMetaObject))
        return new DriveAccessible(static_cast<DriveChooser *>(widget));
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    // A function-local static is initialised only once, so later calls install nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace tolvane
