#pragma once

#include <QAccessibleWidget>

namespace tolvane {

class DriveChooser;

// What assistive tools see of the drive chooser: a combo box named by its accessible name
// ("Drive") with the chosen place as its value. Qt's own combo box takes the value for the name
// on Linux, so the box would be announced by the place it shows.
class DriveAccessible : public QAccessibleWidget
{
public:
    explicit DriveAccessible(DriveChooser *chooser);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    DriveChooser *chooser() const;
};

} // namespace tolvane
