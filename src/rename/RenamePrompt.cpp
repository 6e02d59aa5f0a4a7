#include "rename/RenamePrompt.h"

#include "names/DisplayName.h"
#include "names/NameCodec.h"

#include <QStringList>

namespace tolvane {

QString renameFailureText(const QString &oldName, const QString &newName, const SysError &error)
{
    QString reason = error.description;
    if (!error.nowNamed.isEmpty())
        reason += u" (the file is now named " + displayName(decodeFileName(error.nowNamed)) + u')';
    const QStringList lines{QStringLiteral("Error renaming:"), oldName, QStringLiteral(" to "),
                            newName, QString(), QStringLiteral("Do you want to continue?"), reason};
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace tolvane
