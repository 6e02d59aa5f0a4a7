#include "rename/RenamePass.h"

#include "names/NameCodec.h"

namespace tolvane {

namespace {

enum class RowOutcome { Unchanged, Renamed, Failed };

// One row, encoding the new name into target, whose room is used again row after row.
RowOutcome renameRowInto(const RenameRow &row, const RenameInFolder &renameInFolder, QByteArray *target)
{
    if (row.current == row.newName)
        return RowOutcome::Unchanged;
    encodeFileName(row.newName, target);
    return renameInFolder(row.currentBytes, *target) ? RowOutcome::Renamed : RowOutcome::Failed;
}

} // namespace

bool renamePass(int count, const std::function<RenameRow(int row)> &rowAt,
                const RenameInFolder &renameInFolder, const RenamePassCallbacks &callbacks)
{
    QByteArray target;
    for (int i = 0; i < count; ++i) {
        switch (renameRowInto(rowAt(i), renameInFolder, &target)) {
        case RowOutcome::Unchanged:
            break;
        case RowOutcome::Renamed:
            if (callbacks.renamed)
                callbacks.renamed(i);
            break;
        case RowOutcome::Failed:
            if (!callbacks.goOnAfterFailure(i))
                return true;
            break;
        }
    }
    return false;
}

} // namespace tolvane
