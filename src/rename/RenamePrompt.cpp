#include "rename/RenamePrompt.h"

#include <QStringList>

namespace tolvane {

QString renameFailureText(const QString &oldName, const QString &newName)
{
    const QStringList lines{QStringLiteral("Error renaming:"), oldName, QStringLiteral(" to "),
                            newName, QString(), QStringLiteral("Do you want to continue?")};
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace tolvane
