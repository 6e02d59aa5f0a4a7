#pragma once

#include "platform/FolderListing.h"
#include "platform/SysError.h"

#include <QByteArray>
#include <QString>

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
    // holds "/" or NUL, or when oldName is gone. A change of letter case alone on a file
    // system that ignores case succeeds only when the folder then holds newName exactly.
    // Success means the file ended under newName. A file another program saves or creates
    // under either name meanwhile is kept: the row then fails, or the save stays under
    // oldName beside the renamed file, as with any rename.
    SysError rename(const QByteArray &oldName, const QByteArray &newName);

    // Whether this folder's file system gives every name of a file one inode number, which
    // renaming by hard links relies on to check its work. Found on the first rename that
    // needs links.
    enum class LinkIdentity { Unknown, Kept, NotKept };

private:
    int m_fd = -1;
    SysError m_openError;
    LinkIdentity m_linkIdentity = LinkIdentity::Unknown;
};

} // namespace tolvane
