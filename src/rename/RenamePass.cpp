#include "rename/RenamePass.h"

#include "names/NameCodec.h"

namespace tolvane {

namespace {

enum class RowOutcome { Unchanged, Renamed, Failed };

// One row, encoding the new name into target, whose room is used again row after row; a
// failure's error goes to error.
RowOutcome renameRowInto(const RenameRow &row, const RenameInFolder &renameInFolder,
                         QByteArray *target, SysError *error)
{
    if (row.current == row.newName)
        return RowOutcome::Unchanged;
    encodeFileName(row.newName, target);
    *error = renameInFolder(row.currentBytes, *target);
    return *error ? RowOutcome::Failed : RowOutcome::Renamed;
}

} // namespace

bool renamePass(int count, const std::function<RenameRow(int row)> &rowAt,
                const RenameInFolder &renameInFolder, const RenamePassCallbacks &callbacks)
{
    QByteArray target;
    SysError error;
    for (int i = 0; i < count; ++i) {
        switch (renameRowInto(rowAt(i), renameInFolder, &target, &error)) {
        case RowOutcome::Unchanged:
            break;
        case RowOutcome::Renamed:
            if (callbacks.renamed)
                callbacks.renamed(i);
            break;
        case RowOutcome::Failed:
            if (!callbacks.goOnAfterFailure(i, error))
                return true;
            break;
        }
    }
    return false;
}

} // namespace tolvane
