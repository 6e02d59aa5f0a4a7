/*
 * Builds the texts of the rename prompts from names and counts, with lines joined by CR LF. Names
 * given as bytes are decoded and passed through displayName before they are shown, while names
 * given as QString are used as they are.
 */
#include "rename/RenamePrompt.h"

#include "names/DisplayName.h"
#include "names/NameCodec.h"

#include <QStringList>

#include <algorithm>

namespace tolvane {

QString nowNamedNote(const QByteArray &nowNamed)
{
    // Returning empty text lets callers append the note whether or not the file was left under
    // another name.
    if (nowNamed.isEmpty())
        return {};
    return u" (the file is now named " + displayName(decodeFileName(nowNamed)) + u')';
}

QString renameFailureText(const QString &oldName, const QString &newName, const SysError &error)
{
    const QStringList lines{QStringLiteral("Error renaming:"), oldName, QStringLiteral(" to "),
                            newName, QString(), QStringLiteral("Do you want to continue?"),
                            error.description + nowNamedNote(error.nowNamed)};
    return lines.join(QStringLiteral("\r\n"));
}

QString namesNotKeptText(const std::vector<std::pair<QByteArray, QByteArray>> &askedAndNowNamed)
{
    constexpr size_t kNamesShown = 10;
    const size_t count = askedAndNowNamed.size();
    QString text = QStringLiteral("The disk did not keep the name as it was given for ")
        + (count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count))
        + QStringLiteral(":\r\n");
    // Only the first ten pairs are listed: 13 entries give ten lines and then "... and 3 more".
    for (size_t k = 0; k < std::min(count, kNamesShown); ++k) {
        const auto &[asked, nowNamed] = askedAndNowNamed[k];
        text += QStringLiteral("\r\n") + displayName(decodeFileName(asked)) + nowNamedNote(nowNamed);
    }
    if (count > kNamesShown)
        text += QStringLiteral("\r\n... and %1 more").arg(count - kNamesShown);
    return text;
}

QString renameConfirmText(int toRename, int toFail)
{
    QString counts = toRename == 0 ? QStringLiteral("No file will be renamed")
        : toRename == 1            ? QStringLiteral("1 file will be renamed")
                                   : QStringLiteral("%1 files will be renamed").arg(toRename);
    // A toFail of zero or less adds nothing. For (12, 2) the text reads "Are you sure you want to
    // continue?", then CR LF, then "12 files will be renamed; 2 are marked to fail."
    if (toFail == 1)
        counts += QStringLiteral("; 1 is marked to fail");
    else if (toFail > 1)
        counts += QStringLiteral("; %1 are marked to fail").arg(toFail);
    return QStringLiteral("Are you sure you want to continue?\r\n") + counts + QLatin1Char('.');
}

} // namespace tolvane
