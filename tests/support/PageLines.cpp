/*
 * Helpers that make numbered file names and pad a list of lines to a page.
 */
#include "PageLines.h"

QStringList numbered(const QString &format, int count)
{
    QStringList names;
    // Width 5, base 10, zero fill: 7 gives 00007.
    for (int i = 1; i <= count; ++i)
        names.append(format.arg(i, 5, 10, QLatin1Char('0')));
    return names;
}

QStringList padded(QStringList lines, int total)
{
    while (lines.size() < total)
        lines.append(QString());
    return lines;
}
