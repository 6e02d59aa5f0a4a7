#pragma once

#include <QString>

namespace tolvane {

// The six lines of the prompt shown when one file cannot be renamed, joined by CR LF.
QString renameFailureText(const QString &oldName, const QString &newName);

inline QString renameConfirmText() { return QStringLiteral("Are you sure you want to continue?"); }

} // namespace tolvane
