/*
 * Wraps the rename journal in the dialogs the user sees: unreadable journals are reported, the
 * newest pass in a folder can be undone, and passes cut short are offered for recovery. Each entry
 * point refreshes m_index and first reports faulty journals, each path once through m_reported.
 * undo opens the pass as a LockedJournal before asking, then runs undoPass under a busy cursor.
 * offerRecovery surveys each cut-short pass and asks whether to restore old names, then new ones,
 * remembering refusals in m_declined.
 */
#include "main_window/RenameHistory.h"

#include <QCursor>

#include "main_window/OverrideCursor.h"
#include "names/DisplayName.h"
#include "names/NameCodec.h"
#include "widgets/MessageBox.h"

#include <QCursor>
#include <QDateTime>
#include <QStringList>

namespace tolvane {

namespace {

const QString kUndoTitle = QStringLiteral("Undo last rename");
const QString kRecoveryTitle = QStringLiteral("Rename cut short");
constexpr int kLinesShown = 20;

// Lines for a box: the first ones, and how many more there are.
QString listed(const QStringList &lines)
{
    // At most kLinesShown lines, then a count of the rest: 25 lines show 20 and "… and 5 more".
    QStringList shown = lines.mid(0, kLinesShown);
    if (lines.size() > kLinesShown)
        shown.append(QStringLiteral("… and %1 more").arg(lines.size() - kLinesShown));
    return shown.join(QStringLiteral("\r\n"));
}

QString filesWord(int count)
{
    // Only exactly 1 takes the singular; 0 reads "0 files".
    return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
}

} // namespace

void RenameHistory::reportFaults(QWidget *parent)
{
    for (const JournalSummary &summary : m_index.refresh()) {
        // Each faulty journal is reported once for this object's lifetime, however often the index
        // is refreshed.
        if (summary.fault.isEmpty() || m_reported.contains(summary.path))
            continue;
        m_reported.insert(summary.path);
        showMessage(parent,
                    QStringLiteral("The journal of renames holds a file that cannot be read:\r\n") + summary.path
                        + QStringLiteral("\r\n\r\n") + summary.fault
                        + QStringLiteral("\r\n\r\nThe file is left as it is; that pass cannot be undone."),
                    kUndoTitle, MessageButtons::Ok);
    }
}

const JournalSummary *RenameHistory::newestPassOf(QWidget *parent, const QString &folderPath)
{
    reportFaults(parent);
    const FolderHere here = folderHere(folderPath);
    // The first pass that is readable, not yet undone and of this folder decides the answer; if
    // its journal is locked the result is null, and no older pass is tried.
    for (const JournalSummary &summary : m_index.refresh()) {
        if (summary.fault.isEmpty() && summary.end != PassEnd::Undone && passOfFolder(summary.head, here)) {
            // A pass that runs in another window now is not to be undone, nor one before it.
            return journalLocked(summary.path) ? nullptr : &summary;
        }
    }
    return nullptr;
}

bool RenameHistory::canUndo(QWidget *parent, const QString &folderPath)
{
    return newestPassOf(parent, folderPath) != nullptr;
}

bool RenameHistory::undo(QWidget *parent, const QString &folderPath, const FolderIdentity &expected)
{
    const JournalSummary *summary = newestPassOf(parent, folderPath);
    if (!summary)
        return false;
    LockedJournal journal;
    // A failed open shows the error and ends before any question is asked.
    if (const SysError error = journal.open(*summary)) {
        showMessage(parent, QStringLiteral("Nothing was undone.\r\n\r\n") + error.description, kUndoTitle,
                    MessageButtons::Ok);
        return false;
    }
    const int count = filesToUndo(journal.pass);
    // startedNs counts nanoseconds since the epoch; whole seconds come from dividing by 1e9, so
    // 90,500,000,000 ns becomes 90 s, shown in local time.
    const QString when = QDateTime::fromSecsSinceEpoch(journal.pass.startedNs / 1000000000).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (showMessage(parent,
                    QStringLiteral("Undo the rename of %1 made here on %2? Each file goes back to its old name.")
                        .arg(filesWord(count), when),
                    kUndoTitle, MessageButtons::OkCancel)
        != MessageAnswer::Ok)
        return false;

    UndoReport report;
    {
        // The busy cursor lives only for this block, so it is gone before any message that
        // follows.
        const OverrideCursor busy(Qt::WaitCursor);
        report = undoPass(journal, folderPath, expected);
    }
    if (report.error) {
        showMessage(parent, QStringLiteral("Nothing was undone.\r\n\r\n") + report.error.description, kUndoTitle,
                    MessageButtons::Ok);
        return false;
    }
    // A full undo ends silently; only files left unchanged bring a message, and the result is true
    // either way.
    if (!report.left.isEmpty()) {
        QString text = QStringLiteral("%1 went back to the old name. These stayed as they are:\r\n")
                           .arg(filesWord(report.undone))
            + listed(report.left);
        if (report.byAttributes)
            text += QStringLiteral("\r\n\r\nThis disk does not keep a file's number, so files were known by "
                                   "their size and times.");
        showMessage(parent, text, kUndoTitle, MessageButtons::Ok);
    }
    return true;
}

void RenameHistory::offerRecovery(QWidget *parent, const QString &folderPath)
{
    reportFaults(parent);
    // A default FolderHere stands in when no folder is given; it goes unused then, since the
    // folder test is skipped.
    const FolderHere here = folderPath.isEmpty() ? FolderHere{} : folderHere(folderPath);
    // The list changes as passes are recovered: copied first.
    const std::vector<JournalSummary> passes = m_index.refresh();
    for (const JournalSummary &summary : passes) {
        if (!summary.fault.isEmpty() || summary.end != PassEnd::CutShort || journalLocked(summary.path))
            continue;
        // With no folder, every cut-short pass is offered except those declined before; with a
        // folder, only its passes are offered, declined or not.
        if (folderPath.isEmpty() ? m_declined.contains(summary.id) : !passOfFolder(summary.head, here))
            continue;
        // A survey that fails skips the pass quietly and leaves its journal for a later call.
        RecoverySurvey survey = surveyPass(summary);
        if (survey.error) {
            // A pass that started or ended meanwhile, or a folder that is gone: nothing to do now.
            continue;
        }
        const QString folder = displayName(survey.folderPath);
        // With no parked or twice-named rows there is nothing to choose: the user is told and the
        // pass is closed towards the old names without a question.
        if (survey.parkedRows.empty() && survey.twiceNamedRows.empty()) {
            showMessage(parent,
                        QStringLiteral("A rename in ") + folder
                            + QStringLiteral(" did not finish. No file was left on its way; "
                                             "Undo last rename takes back what it did."),
                        kRecoveryTitle, MessageButtons::Ok);
            recoverPass(survey, false);
            continue;
        }
        const QString told = QStringLiteral("A rename in ") + folder
            + QStringLiteral(" did not finish. These files were left on their way, under names of Tolvane's own:\r\n")
            + listed(survey.where);
        bool toNew = false;
        // OK to the first question restores old names; Cancel then OK to the second restores new
        // ones; Cancel to both records the pass id in m_declined and leaves it.
        if (showMessage(parent, told + QStringLiteral("\r\n\r\nPut them back under their old names?"), kRecoveryTitle,
                        MessageButtons::OkCancel)
            != MessageAnswer::Ok) {
            if (showMessage(parent,
                            QStringLiteral("Put them under their new names instead? Cancel leaves them as they are "
                                           "until Tolvane is started again."),
                            kRecoveryTitle, MessageButtons::OkCancel)
                != MessageAnswer::Ok) {
                m_declined.insert(summary.id);
                continue;
            }
            toNew = true;
        }
        const RecoveryReport report = recoverPass(survey, toNew);
        // Only files that could go under neither name bring a further message; the count is of
        // those put back.
        if (!report.left.isEmpty())
            showMessage(parent,
                        QStringLiteral("%1 put back. These could not go under either name:\r\n").arg(filesWord(report.putBack))
                            + listed(report.left),
                        kRecoveryTitle, MessageButtons::Ok);
    }
}

} // namespace tolvane
