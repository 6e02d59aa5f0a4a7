/*
 * Builds a version caption: "Ver. 1.", the revision zero-padded to three digits, then a fixed
 * date.
 */
#include "names/VersionCaption.h"

namespace tolvane {

QString versionCaption(int revision)
{
    QString digits = QString::number(revision);
    if (digits.size() < 3)
        digits = QString(3 - digits.size(), QLatin1Char('0')) + digits;
    return QStringLiteral("Ver. 1.") + digits + QStringLiteral("  (11/Apr/2002)");
}

} // namespace tolvane
