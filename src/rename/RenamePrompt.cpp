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

QString renameConfirmText(int toRename, int toFail)
{
    QString counts = toRename == 0 ? QStringLiteral("No file will be renamed")
        : toRename == 1            ? QStringLiteral("1 file will be renamed")
                                   : QStringLiteral("%1 files will be renamed").arg(toRename);
    if (toFail == 1)
        counts += QStringLiteral("; 1 is marked to fail");
    else if (toFail > 1)
        counts += QStringLiteral("; %1 are marked to fail").arg(toFail);
    return QStringLiteral("Are you sure you want to continue?\r\n") + counts + QLatin1Char('.');
}

} // namespace tolvane
