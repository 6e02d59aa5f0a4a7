#pragma once

#include "rename/FileListModel.h"

#include <QString>
#include <QWidget>

namespace tolvane {

// The hidden file list: the face the window's procedures know (Path, Pattern, ListCount,
// List, Refresh) of the list of the folder's files, which model() holds, read from the
// system. Writing Path reads the folder (unless it is known unchanged); writing Pattern
// filters again. A read that fails returns its error and leaves the list as it was.
class FileList : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QString Pattern READ pattern WRITE setPattern NOTIFY patternChanged)
    Q_PROPERTY(int ListCount READ listCount)

public:
    explicit FileList(QWidget *parent = nullptr);

    QString path() const { return m_model.path(); }
    SysError setPath(const QString &path);
    QString pattern() const { return m_model.pattern(); }
    void setPattern(const QString &pattern);
    int listCount() const { return m_model.count(); }
    // Entry i; the empty string at or past the end of the list.
    Q_INVOKABLE QString List(int i) const { return m_model.name(i); }
    // Reads the folder again.
    Q_INVOKABLE SysError Refresh();

    // The list itself: its names as bytes, its folder, its disk's rules, the forecasts of a pass.
    const FileListModel &model() const { return m_model; }

Q_SIGNALS:
    void pathChanged();
    void patternChanged();

private:
    FileListModel m_model;
};

} // namespace tolvane
