#include "names/CaseFold.h"

namespace tolvane {

QString foldCase(const QString &text)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && foldedUnitAt(text, i) == text.at(i).unicode())
        ++i;
    if (i == size)
        return text; // already folded, as most names typed in lower case are: nothing copied

    QString folded = text;
    QChar *out = folded.data();
    for (; i < size; ++i)
        out[i] = QChar(foldedUnitAt(text, i));
    return folded;
}

} // namespace tolvane
