#pragma once

#include "platform/SysError.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace tolvane {

// One row of a rename pass: a file as the folder lists it and the name it is to get.
struct RenameRow {
    QString current;         // the listed name, as the list shows it
    QByteArray currentBytes; // the exact bytes the folder holds
    QString newName;
};

// Renames `from` to `to` inside the folder of the pass without ever replacing anything, and
// gives the error, or none when the file is under `to`. On disk this is the platform's
// RenameFolder; the error is a value the pass only hands on.
using RenameInFolder = std::function<SysError(const QByteArray &from, const QByteArray &to)>;

struct RenamePassCallbacks {
    // Asked after a row failed, with its index and why it failed: true goes on with the next
    // row, false stops the pass, and no later row is tried.
    std::function<bool(int row, const SysError &error)> goOnAfterFailure;
    // Told after each row whose file was renamed; may be empty.
    std::function<void(int row)> renamed;
};

// The rename pass over rows 0 to count - 1, one at a time in list order. The rows are read
// as the pass reaches them. A row whose new name equals its current one code unit for code
// unit is left alone (so a change of letter case is a rename); any other has its file renamed
// by the folder, by its exact bytes, to the new name as a file name. Returns whether the pass
// was stopped.
bool renamePass(int count, const std::function<RenameRow(int row)> &rowAt,
                const RenameInFolder &renameInFolder, const RenamePassCallbacks &callbacks);

} // namespace tolvane
