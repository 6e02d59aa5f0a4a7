#include "names/DisplayName.h"

#include <algorithm>

namespace tolvane {

QString displayName(const QString &name)
{
    const QChar *in = name.constData();
    const qsizetype size = name.size();
    // Most names are printable ASCII, which is shown as it is: one look at every character,
    // without a branch for each.
    bool printable = true;
    for (qsizetype i = 0; i < size; ++i)
        printable &= char16_t(in[i].unicode() - 0x20) < 0x5F;
    if (printable)
        return name;
    QString shown = name; // shares the data until the first character that needs a picture
    QChar *out = nullptr;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i].unicode();
        char16_t picture = c;
        if (c < 0x20) {
            picture = static_cast<char16_t>(0x2400 + c);
        } else if (c == 0x7F) {
            picture = 0x2421;
        } else if (c == 0x2028) {
            picture = 0x21B5;
        } else if (c == 0x2029) {
            picture = 0x00B6;
        } else if (c == 0xFDD0 || c == 0xFDD1) {
            picture = 0xFFFD; // the text box uses these two itself, as frame marks
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 < size && in[i + 1].isLowSurrogate()) {
                ++i; // a valid pair is drawn as it is
                continue;
            }
            picture = 0xFFFD;
        } else if (QChar::isLowSurrogate(c)) {
            picture = 0xFFFD; // a low surrogate of a pair was skipped above, so this one is lone
        }
        if (picture != c) {
            if (!out)
                out = shown.data();
            out[i] = QChar(picture);
        }
    }
    return shown;
}

QString restoreName(const QString &line, const QString &row)
{
    const QString shown = displayName(row);
    if (line == shown)
        return row;

    const qsizetype lineSize = line.size();
    const qsizetype shownSize = shown.size(); // equals row.size(): one code unit for one
    const qsizetype common = std::min(lineSize, shownSize);
    qsizetype head = 0;
    while (head < common && line[head] == shown[head])
        ++head;
    qsizetype tail = 0;
    while (tail < common - head && line[lineSize - 1 - tail] == shown[shownSize - 1 - tail])
        ++tail;

    // The head and tail come from the row and the middle from the line; a cut must neither
    // split a pair of the row nor join two lone surrogates into a pair that was not there.
    for (;;) {
        const qsizetype middle = lineSize - head - tail;
        const QChar afterHead = middle > 0 ? line[head] : (tail > 0 ? row[shownSize - tail] : QChar());
        if (head > 0
            && (shown[head - 1].isHighSurrogate()
                || (row[head - 1].isHighSurrogate() && afterHead.isLowSurrogate()))) {
            --head;
            continue;
        }
        const QChar beforeTail = middle > 0 ? line[lineSize - tail - 1] : (head > 0 ? row[head - 1] : QChar());
        if (tail > 0
            && (shown[shownSize - tail].isLowSurrogate()
                || (beforeTail.isHighSurrogate() && row[shownSize - tail].isLowSurrogate()))) {
            --tail;
            continue;
        }
        break;
    }
    return row.left(head) + QStringView(line).mid(head, lineSize - head - tail) + row.right(tail);
}

} // namespace tolvane
