#pragma once

#include "platform/FileRename.h"
#include "platform/FolderListing.h"
#include "platform/SysError.h"
#include "rename/PassJournal.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tolvane {

// The folder of the journal of renames: $XDG_STATE_HOME/tolvane, or ~/.local/state/tolvane.
QString journalFolder();

// How many passes the journal keeps; older ones go when a new pass starts, unless locked.
inline constexpr int kJournalPasses = 50;

struct PlannedRename {
    QByteArray oldName; // exact bytes the folder holds
    QByteArray newName;
};

// The journal file of one pass, locked (flock) while this object lives, so that no other
// window or program takes the pass for one that was cut short.
class JournalWriter
{
public:
    JournalWriter() = default;
    ~JournalWriter();
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    // Writes the plan of a pass over rows in folderPath (the folder listed as expected) and
    // syncs the file and the journal's folder before returning. On an error nothing is left
    // behind, and the pass must not start. A folder that is no longer the one listed gets no
    // journal (its pass renames nothing).
    SysError begin(const QString &journalDir, const QString &folderPath, const FolderIdentity &expected,
                   const std::vector<PlannedRename> &rows);

    bool isOpen() const { return m_fd >= 0; }
    const QByteArray &id() const { return m_id; }
    QString path() const { return m_path; }
    // The private name of a row's file on its way; empty without a journal.
    QByteArray privateNameOf(int row) const { return m_fd >= 0 ? privateName(m_id, row, false) : QByteArray(); }

    // Outcomes, buffered: a crash may lose the last of them, never the plan.
    void renamed(int row);
    void failed(int row, int number);
    // A name reserved by an empty file of the pass's own, written at once (recovery removes
    // such a file should the pass be cut short); and its end.
    void held(const QByteArray &name, quint64 device, quint64 inode);
    void released(quint64 device, quint64 inode);
    // The pass ran to its end (stopped by the user counts). A pass that renamed nothing
    // leaves no journal file.
    void finish();

private:
    void flush();
    int m_fd = -1;
    QString m_path;
    QByteArray m_id;
    QByteArray m_buffer;
    int m_renamed = 0;
};

// For benchmarks only, and not while a pass runs: with off, begin() writes nothing and the
// pass runs without a journal, to time what the journal costs a pass.
void setJournalOffForBenchmarks(bool off);

// What a pass tells its journal of the names its rename reserves with empty files.
std::function<void(RenameFolder::PlaceholderChange, const RenameFolder::Placeholder &)>
placeholderJournal(JournalWriter &journal);

// The folder a pass renamed in, as a journal file's first lines tell it.
struct JournalSummary {
    QString path;   // the journal file
    QByteArray id;  // its name without ".journal"
    QString fault;  // what is wrong with its first lines, or its plan; empty when sound
    PassEnd end = PassEnd::CutShort;
    PassJournal head; // the plan's first lines only; no rows
};

// Where a folder is, as passes are matched against it.
struct FolderHere {
    QByteArray path;
    FolderIdentity identity;
    IdentityBasis basis = IdentityBasis::Inode;
    QByteArray volume;
    QByteArray folderInVolume;
};
FolderHere folderHere(const QString &folderPath);
// Whether a pass renamed in this folder: the same path and the same folder by device and
// inode (a folder made where another was removed may get its number), or on disks that do
// not keep inode numbers, the same place on the same volume.
bool passOfFolder(const PassJournal &head, const FolderHere &folder);

// The journal files, newest first. Files are read again only when they changed since the
// last call (their first lines, and the last line for how the pass ended).
class JournalIndex
{
public:
    explicit JournalIndex(QString journalDir = journalFolder());
    const std::vector<JournalSummary> &refresh();
    const QString &folder() const { return m_dir; }

private:
    struct Seen {
        qint64 size = -1;
        qint64 modifiedNs = 0;
        JournalSummary summary;
    };
    QString m_dir;
    QHash<QByteArray, Seen> m_seen;
    std::vector<JournalSummary> m_list;
};

// Whether another window or program holds the pass's lock: it is running.
bool journalLocked(const QString &journalPath);

// A journal file read whole under its lock, which is held while this object lives.
class LockedJournal
{
public:
    LockedJournal() = default;
    ~LockedJournal();
    LockedJournal(LockedJournal &&other) noexcept;
    LockedJournal &operator=(LockedJournal &&other) noexcept;

    // Fails with a description when the pass is running elsewhere, or the file is damaged.
    SysError open(const JournalSummary &summary);
    bool isOpen() const { return m_fd >= 0; }
    PassJournal pass;
    QByteArray id;
    QString path;
    // Appends an outcome (buffered until flush or the end of the object).
    void append(const QByteArray &line);
    void flush();
    void close();

private:
    int m_fd = -1;
    QByteArray m_buffer;
};

// The identity of the file at name in the folder fd, on a disk judged by basis; false when
// there is none. With knownOnly, what the system already knows of the file is taken as it is
// (AT_STATX_DONT_SYNC): a FUSE file system is then not asked again for what looking the name
// up has just brought.
bool identityAt(int folderFd, const QByteArray &name, FileIdentity &identity, bool knownOnly = false);

// --- Undo ---------------------------------------------------------------------------------

struct UndoReport {
    int undone = 0;
    QStringList left; // "name: why", one a file that stayed as it was
    SysError error;   // the pass could not be undone at all
    bool byAttributes = false;
};

// The number of files an undo of the pass would move back.
int filesToUndo(const PassJournal &pass);

// Undoes a pass in folderPath (where the pass renamed, now shown as expected): each file of a
// renamed row goes from its new name back to its old one, last row first, never replacing
// anything. A file that is no longer the one the pass renamed, or whose old name is taken,
// stays and is reported.
UndoReport undoPass(LockedJournal &journal, const QString &folderPath, const FolderIdentity &expected);

// --- Recovery of a pass cut short ---------------------------------------------------------

struct RecoverySurvey {
    LockedJournal journal;
    QString folderPath;
    QStringList where;          // one line a file of the pass that is not where it belongs
    std::vector<int> parkedRows; // rows whose file is under a private name
    std::vector<QByteArray> parkedNames;
    std::vector<int> twiceNamedRows; // rows whose file is under both its names (hard links)
    int leftOver = 0;           // private names no row was found for
    SysError error;
};

// Looks at a pass cut short: where each of its files is now.
RecoverySurvey surveyPass(const JournalSummary &summary);

struct RecoveryReport {
    int putBack = 0;
    QStringList left;
};

// Puts every file of the survey that is under a private name under its old name (its new
// one when toNewNames), the other when that is taken, never replacing; then marks the pass as
// recovered.
RecoveryReport recoverPass(RecoverySurvey &survey, bool toNewNames);

} // namespace tolvane
