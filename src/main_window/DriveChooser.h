#pragma once

#include <QComboBox>
#include <QString>

namespace tolvane {

// The drive chooser: the places of volumeProvider() as drive strings ("root [name]").
// Writing Drive selects that place and raises driveChanged inside the write, only when the
// value changes. The list is read again each time the user opens it. A drive string too long
// for the box is shortened in the middle, where the root's deeper folders are; the whole string
// is the box's tooltip.
class DriveChooser : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString Drive READ drive WRITE setDrive NOTIFY driveChanged)

public:
    explicit DriveChooser(QWidget *parent = nullptr);

    QString drive() const { return m_drive; }
    void setDrive(const QString &drive);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;

Q_SIGNALS:
    void driveChanged();

private:
    void reloadItems();
    void showWholeDrive();

    QString m_drive;
};

} // namespace tolvane
