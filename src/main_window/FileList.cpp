/*
 * A hidden widget that exposes FileListModel as properties, raising change signals only when the
 * model reports a change.
 */
#include "main_window/FileList.h"

#include "platform/FolderSource.h"

namespace tolvane {

FileList::FileList(QWidget *parent) : QWidget(parent), m_model(systemFolderSource())
{
    setVisible(false);
}

SysError FileList::setPath(const QString &path)
{
    const QString before = m_model.path();
    const SysError error = m_model.read(path);
    // A read that leaves the model's path as it was raises nothing, whether or not it failed.
    if (m_model.path() != before)
        Q_EMIT pathChanged();
    return error;
}

SysError FileList::Refresh()
{
    return m_model.read(m_model.path(), true);
}

void FileList::setPattern(const QString &pattern)
{
    // The signal follows the model's own answer, so setting the same pattern again stays silent.
    if (m_model.setPattern(pattern))
        Q_EMIT patternChanged();
}

} // namespace tolvane
