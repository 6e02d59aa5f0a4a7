#include "names/PageText.h"

#include "names/NameLimits.h"

#include <QStringView>

namespace tolvane {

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
    if (boxText.isEmpty())
        return;

    // A page near the end of the table must not write past it.
    const auto store = [&](int index, QStringView line) {
        if (index < 0 || static_cast<std::size_t>(index) >= rows.size())
            return;
        rows[index] = restore(line.toString(), rows[index]);
    };

    QStringView rest(boxText);
    for (int i = 0; i < kPageRows - 1; ++i) {
        const qsizetype cr = rest.indexOf(QLatin1Char('\r'));
        if (cr < 0)
            break; // no CR now means none later either, so the remaining rows keep their values
        store(offset + i, rest.left(cr));
        // The character after the CR is dropped whatever it is: normally the LF of CR LF.
        rest = cr + 2 < rest.size() ? rest.mid(cr + 2) : QStringView();
    }
    store(offset + kPageRows - 1, rest);
}

} // namespace tolvane
