#pragma once

#include "platform/SysError.h"

#include <QIcon>
#include <QListWidget>
#include <QString>

namespace tolvane {

// The folder chooser: the root of its place at the top, the folders down to the current
// one, then the current folder's subfolders. Double-click or Enter opens a folder.
//
// Writing Path with a drive string ("root [name]") keeps the current folder when that is the
// place shown and otherwise moves to the place's root. Writing it with a full path moves
// there. A write that cannot be done changes nothing and returns the error. pathChanged is
// raised inside the write, last, and only when the folder shown changes.
class FolderChooser : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Path READ path WRITE setPath NOTIFY pathChanged)

public:
    explicit FolderChooser(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    SysError setPath(const QString &text);
    QString root() const { return m_root; }

    // An entry's depth below the root (0 for the root), by which it is drawn indented.
    static constexpr int kDepthRole = Qt::UserRole + 1;

Q_SIGNALS:
    void pathChanged();

private:
    void moveTo(const QString &path, const QString &root);
    void rebuild();

    QString m_path;
    QString m_root;
    QIcon m_openIcon, m_closedIcon;
};

} // namespace tolvane
