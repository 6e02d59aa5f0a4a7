#pragma once

#include "platform/SysError.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace tolvane {

// " (the file is now named …)", said after a failure that left the file under another name
// than either of its own; empty when nowNamed is.
QString nowNamedNote(const QByteArray &nowNamed);

// The prompt shown when one file cannot be renamed, its lines joined by CR LF: "Error
// renaming:", the current name, " to ", the new name, an empty line, "Do you want to
// continue?", and then one more line with why the rename failed and, when the file was left
// under a name of its own, that name (the reload hides it, as it starts with a dot). The
// names are given as shown; the one in error is shown the same way.
QString renameFailureText(const QString &oldName, const QString &newName, const SysError &error);

// Told after a pass on a disk that folds case, of the files the disk named otherwise than
// they were renamed to: a line saying so and then, one a line, each name as it was given and
// the name the file now has, the first ten of them ("... and 3 more" after).
QString namesNotKeptText(const std::vector<std::pair<QByteArray, QByteArray>> &askedAndNowNamed);

// The confirmation asked before the pass: the question, and on a second line what the marks
// say of the rows whose names change, those to be renamed and those that will fail, counted
// apart ("12 files will be renamed; 2 are marked to fail.", "No file will be renamed.").
QString renameConfirmText(int toRename, int toFail);

} // namespace tolvane
