#include "names/ExtensionSplit.h"

namespace tolvane {

SplitName splitExtension(const QString &name)
{
    const qsizetype length = name.size();
    // An extension is one to four characters long; the nearest dot to the end wins.
    for (qsizetype extensionLength = 1; extensionLength <= 4; ++extensionLength) {
        const qsizetype dot = length - extensionLength - 1;
        if (dot < 0)
            break;
        if (name.at(dot) == u'.')
            return {name.left(dot), name.mid(dot + 1)};
    }
    return {name, QString()};
}

QString joinExtension(const QString &base, const QString &extension)
{
    if (extension.isEmpty())
        return base;
    return base + QLatin1Char('.') + extension;
}

} // namespace tolvane
