#include "main_window/DriveChooser.h"

#include "platform/Volumes.h"

#include <QDir>
#include <QAbstractItemView>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace tolvane {

DriveChooser::DriveChooser(QWidget *parent) : QComboBox(parent)
{
    const QList<Volume> volumes = volumeProvider().volumes();
    const int current = volumeForPath(volumes, QDir::currentPath());
    if (current >= 0)
        m_drive = driveString(volumes[current]);
    else if (!volumes.isEmpty())
        m_drive = driveString(volumes.first());
    view()->setTextElideMode(Qt::ElideMiddle);
    reloadItems();
    connect(this, &QComboBox::activated, this, [this](int index) { setDrive(itemText(index)); });
}

void DriveChooser::setDrive(const QString &drive)
{
    if (drive == m_drive)
        return;
    m_drive = drive;
    // The user's own choice is in the list already; only a place written by the program may
    // need the list read again.
    const int index = findText(m_drive, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
        setToolTip(m_drive);
    } else {
        reloadItems();
    }
    Q_EMIT driveChanged();
}

void DriveChooser::showPopup()
{
    reloadItems();
    QComboBox::showPopup();
}

void DriveChooser::reloadItems()
{
    const QSignalBlocker blocker(this);
    clear();
    for (const Volume &volume : volumeProvider().volumes())
        addItem(driveString(volume));
    int index = findText(m_drive, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && !m_drive.isEmpty()) {
        // A place that has gone stays on show while it is the chosen one.
        addItem(m_drive);
        index = count() - 1;
    }
    setCurrentIndex(index);
    showWholeDrive();
}

void DriveChooser::showWholeDrive()
{
    setToolTip(m_drive);
    for (int i = 0; i < count(); ++i)
        setItemData(i, itemText(i), Qt::ToolTipRole);
}

void DriveChooser::paintEvent(QPaintEvent *)
{
    // As QComboBox draws itself, with the text shortened in the middle rather than at the end.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                QStyle::SC_ComboBoxEditField, this);
    const int margin = 4; // the styles draw the label a little inside the field
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, field.width() - margin);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace tolvane
