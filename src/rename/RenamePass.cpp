#include "rename/RenamePass.h"

#include "names/NameCodec.h"

namespace tolvane {

RowOutcome renameRow(const RenameRow &row, const RenameInFolder &renameInFolder)
{
    if (row.current == row.newName)
        return RowOutcome::Unchanged;
    return renameInFolder(row.currentBytes, encodeFileName(row.newName)) ? RowOutcome::Renamed
                                                                         : RowOutcome::Failed;
}

bool renamePass(int count, const std::function<RenameRow(int row)> &rowAt,
                const RenameInFolder &renameInFolder, const RenamePassCallbacks &callbacks)
{
    for (int i = 0; i < count; ++i) {
        switch (renameRow(rowAt(i), renameInFolder)) {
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
