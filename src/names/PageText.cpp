#include "names/PageText.h"

#include "names/NameLimits.h"

#include <algorithm>

namespace tolvane {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case 0x2028:
    case 0x2029:
    case 0xFDD0:
    case 0xFDD1:
        return true;
    default:
        return false;
    }
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i]))
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start).toString());
    return lines;
}

QString pageText(const std::function<QString(int)> &lineAt)
{
    QString text;
    for (int k = 0; k < kPageRows; ++k) {
        if (k > 0)
            text += QLatin1String("\r\n");
        text += lineAt(k);
    }
    return text;
}

void storePage(const QString &boxText, std::vector<QString> &rows, int offset,
               const std::function<QString(const QString &line, const QString &row)> &restore)
{
    const QStringList lines = splitLines(boxText);
    // An emptied box holds its 21 lines, all of them empty: the user cleared the page, and
    // nothing of it is stored.
    if (std::all_of(lines.begin(), lines.end(), [](const QString &line) { return line.isEmpty(); }))
        return;

    // A page near the end of the table must not write past it.
    const auto store = [&](int index, const QString &line) {
        if (index < 0 || static_cast<std::size_t>(index) >= rows.size())
            return;
        rows[index] = restore(line, rows[index]);
    };

    const qsizetype ownRows = std::min<qsizetype>(lines.size() - 1, kPageRows - 1);
    for (qsizetype i = 0; i < ownRows; ++i)
        store(offset + int(i), lines[i]);
    store(offset + kPageRows - 1, lines.mid(ownRows).join(QLatin1String("\r\n")));
}

} // namespace tolvane
