#pragma once

#include "platform/FolderListing.h"
#include "platform/RenameJournal.h"

#include <QSet>
#include <QString>

class QWidget;

namespace tolvane {

// What the window does with the journal of renames: whether the folder shown has a pass to
// undo, undoing it, and offering to recover passes that were cut short. Every question and
// report is a message box over parent.
class RenameHistory
{
public:
    RenameHistory() = default;

    QString journalDir() const { return m_index.folder(); }

    // Whether the folder has a pass that can be undone. Reports journal files that cannot be
    // read, once each.
    bool canUndo(QWidget *parent, const QString &folderPath);

    // Undoes the newest pass made in the folder, asking first. Returns whether files moved.
    bool undo(QWidget *parent, const QString &folderPath, const FolderIdentity &expected);

    // Offers to recover every pass that was cut short and runs nowhere now (only those made in
    // folderPath, when one is given). A pass the user declined is not offered again by this
    // window but for its own folder.
    void offerRecovery(QWidget *parent, const QString &folderPath = QString());

private:
    const JournalSummary *newestPassOf(QWidget *parent, const QString &folderPath);
    void reportFaults(QWidget *parent);

    JournalIndex m_index;
    QSet<QString> m_reported;
    QSet<QByteArray> m_declined;
};

} // namespace tolvane
