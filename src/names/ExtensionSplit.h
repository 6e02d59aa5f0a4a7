#pragma once

#include <QString>

namespace tolvane {

struct SplitName {
    QString base;      // the name without its extension and dot
    QString extension; // without the dot; empty when the name has none
};

// Splits off an extension of one to four characters: the dot is looked for at the
// second-last to fifth-last character, nearest the end first.
SplitName splitExtension(const QString &name);

// Puts an extension back: base + "." + extension, or base alone when extension is empty.
QString joinExtension(const QString &base, const QString &extension);

} // namespace tolvane
