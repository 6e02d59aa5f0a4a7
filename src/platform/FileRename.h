#pragma once

#include "platform/FolderListing.h"
#include "platform/SysError.h"
#include "rename/NameRules.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tolvane {

// A folder held open for a rename pass. Every rename is relative to this handle, so the
// pass cannot be redirected into another folder while it runs. Never overwrites a file.
class RenameFolder
{
public:
    // When expected is given and the folder at folderPath is another one (the folder that
    // was listed has been moved or replaced), nothing is renamed: every rename fails.
    explicit RenameFolder(const QString &folderPath, const FolderIdentity &expected = {});
    ~RenameFolder();
    RenameFolder(const RenameFolder &) = delete;
    RenameFolder &operator=(const RenameFolder &) = delete;

    // The error of opening the folder, if it could not be opened (every rename then fails).
    const SysError &openError() const { return m_openError; }

    // Renames oldName (the exact bytes the folder listed) to newName (encoded with
    // encodeFileName). Fails, changing nothing, when newName is taken, empty, ".", "..",
    // holds "/" or NUL, breaks the rules of the folder's disk (diskRules), or when oldName is
    // gone. On a disk that folds case, a change of letter case alone goes through the private
    // name, and every rename succeeds only when the folder then lists newName exactly (a
    // file that came out named otherwise stays so, and SysError::nowNamed says how), or with
    // the checks held back (holdNameChecks), when the file is under newName in some letters.
    // Success means the file ended under newName. A file another program saves or creates
    // under either name meanwhile is kept: the row then fails, or the save stays under
    // oldName beside the renamed file, as with any rename.
    //
    // Where the file system cannot rename without replacing in one call, some routes park
    // the file under a private name of this folder on its way (a hidden ".tolvane-" name)
    // and a failure that cannot put it back leaves it there (SysError::nowNamed says so).
    // privateName, when given, is the one private name this rename uses for all of that:
    // parking, putting back, a change of letter case. It must be a plain name that nothing
    // else makes (best one starting with ".tolvane-", which the folder checks without asking
    // the disk each time); when an entry of that name is already in the folder, the rename
    // fails and changes nothing. When empty, the rename makes names of its own. (Learning
    // once whether the folder's links keep a file's identity takes an empty file of its own
    // under two other private names: no file of the user's is ever under them.)
    SysError rename(const QByteArray &oldName, const QByteArray &newName,
                    const QByteArray &privateName = {});

    // On a disk that folds case, the checks of the name on disk after each rename held back
    // until checkNamesOnDisk(), which reads the folder once for all of them: a pass over n
    // files then reads the folder once instead of n times (on exfat-fuse a reading costs in
    // proportion to the folder: lower-casing 10,000 names took 150 s checking after every
    // rename and takes 63 s so, where the bare calls of its route take 44 s).
    void holdNameChecks() { m_holdNameChecks = true; }
    struct NameNotKept {
        QByteArray asked; // the name the rename gave
        SysError error;   // why it is not the file's name, with nowNamed where the folder tells it
    };
    // The files renamed since the last call (with checks held back) whose new names the folder
    // does not list exactly. A folder that cannot be read is not checked.
    std::vector<NameNotKept> checkNamesOnDisk();

    // A name reserved before it is taken: where the file system cannot refuse a taken name
    // in the rename itself, the name a file is to get (or get back) is first made as an
    // empty file of this folder's own (an empty folder when a folder is renamed) with
    // O_CREAT | O_EXCL, so that a program wanting the name fails to create it, and the file
    // is then renamed over it.
    struct Placeholder {
        QByteArray name;
        unsigned long long device = 0;
        unsigned long long inode = 0;
        bool isFolder = false;
    };
    enum class PlaceholderChange {
        Reserved,  // just made, and ours
        TakenOver, // the file was renamed over it: the name is the file's now
        Removed,   // not needed after all (the rename failed), and removed
        Lost,      // another program replaced, removed or wrote to it: it is not ours any more
    };
    // Told of each placeholder as it is reserved and once more when it ends (taken over,
    // removed or lost), on the thread that renames. Empty: nobody is told.
    using PlaceholderObserver = std::function<void(PlaceholderChange change, const Placeholder &placeholder)>;
    void setPlaceholderObserver(PlaceholderObserver observer) { m_placeholderObserver = std::move(observer); }

    // What this folder's file system was found to do, each learnt from the disk on the first
    // rename that needs to know and kept while the folder is open: whether it renames with
    // RENAME_NOREPLACE, and whether it gives every name of a file one inode number, which
    // renaming by hard links relies on to check its work.
    enum class NoReplace { Unknown, Works, Refused };
    enum class LinkIdentity { Unknown, Kept, NotKept, Refused };
    // Whether the disk folds case and has the names of FAT, learnt on first asking.
    const DiskRules &diskRules();

private:
    friend struct RenameWork;

    int m_fd = -1;
    SysError m_openError;
    NoReplace m_noReplace = NoReplace::Unknown;
    LinkIdentity m_linkIdentity = LinkIdentity::Unknown;
    std::optional<DiskRules> m_diskRules;
    PlaceholderObserver m_placeholderObserver;
    // The private names the folder held when one was first needed, and those made since,
    // so that a private name is known to be free without asking the disk each time. Not
    // read when the folder cannot be listed (mode 0300): then each name is looked at.
    std::optional<QSet<QByteArray>> m_privateNames;
    bool m_privateNamesUnread = false;
    // The folder's entries under their names folded as a disk that folds case takes them,
    // read once when a change of letter case first needs them and kept up to date with the
    // renames made here (another program's changes are met by never replacing a file).
    std::optional<QHash<QByteArray, QList<QByteArray>>> m_entriesByCase;
    void noteRenamed(const QByteArray &oldName, const QByteArray &nowNamed);
    bool m_holdNameChecks = false;
    QList<QByteArray> m_namesToCheck;
};

} // namespace tolvane
