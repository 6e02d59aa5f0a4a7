#include "operations/CaseChange.h"

#include <QChar>
#include <QStringView>

#include <algorithm>

namespace tolvane {

namespace {

enum class Mapping { Lower, Upper, Title };

bool breaksWords(char32_t c)
{
    return c == U' ' || c == U'-' || c == U'_' || c == U'(' || c == U'[';
}

// Appends code point c in the case given. Letters past ASCII go through QString, whose case
// mappings are Unicode's full ones: one letter may become two ("ß" upper is "SS").
void appendMapped(QString &out, char32_t c, Mapping mapping)
{
    if (c < 0x80) {
        char16_t unit = char16_t(c);
        if (mapping == Mapping::Lower && unit >= u'A' && unit <= u'Z')
            unit = char16_t(unit + 0x20);
        else if (mapping != Mapping::Lower && unit >= u'a' && unit <= u'z')
            unit = char16_t(unit - 0x20);
        out.append(QChar(unit));
        return;
    }
    const QString one = QString::fromUcs4(&c, 1);
    if (mapping == Mapping::Lower) {
        out.append(one.toLower());
        return;
    }
    if (mapping == Mapping::Title) {
        // A letter with a title form of its own (the digraph "ǆ" gives "ǅ") takes it; one whose
        // upper case is two letters gives the first upper and the rest lower ("ß" gives "Ss").
        const char32_t title = QChar::toTitleCase(c);
        if (title != c) {
            out.append(QString::fromUcs4(&title, 1));
            return;
        }
        const QString upper = one.toUpper();
        const qsizetype firstSize = upper.at(0).isHighSurrogate() && upper.size() > 1 ? 2 : 1;
        out.append(QStringView(upper).left(firstSize));
        out.append(upper.mid(firstSize).toLower());
        return;
    }
    out.append(one.toUpper());
}

} // namespace

QString changeCase(const QString &name, CaseRule rule)
{
    QString out;
    out.reserve(name.size());
    const char16_t *units = reinterpret_cast<const char16_t *>(name.utf16());
    const qsizetype size = name.size();
    bool wordStart = true;   // Title: the next character starts a word
    bool letterSeen = false; // Sentence: the first letter has been given its capital
    for (qsizetype i = 0; i < size;) {
        const char16_t unit = units[i];
        if (QChar::isSurrogate(unit)) {
            const bool pair = QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]);
            if (!pair) {
                // A byte that is not UTF-8: kept as it is, part of whatever word it stands in.
                out.append(QChar(unit));
                wordStart = false;
                ++i;
                continue;
            }
        }
        const bool pair = QChar::isHighSurrogate(unit);
        const char32_t c = pair ? QChar::surrogateToUcs4(unit, units[i + 1]) : char32_t(unit);
        i += pair ? 2 : 1;

        Mapping mapping = Mapping::Lower;
        switch (rule) {
        case CaseRule::Lower:
            break;
        case CaseRule::Upper:
            mapping = Mapping::Upper;
            break;
        case CaseRule::Title:
            if (wordStart)
                mapping = Mapping::Title;
            wordStart = breaksWords(c);
            break;
        case CaseRule::Sentence:
            if (!letterSeen && QChar::isLetter(c)) {
                mapping = Mapping::Title;
                letterSeen = true;
            }
            break;
        }
        appendMapped(out, c, mapping);
    }
    return out;
}

void changeCaseOfRows(std::vector<QString> &rows, int count, CaseRule rule)
{
    const qsizetype end = std::clamp<qsizetype>(count, 0, qsizetype(rows.size()));
    for (qsizetype i = 0; i < end; ++i) {
        QString changed = changeCase(rows[size_t(i)], rule);
        // A row already in its case keeps its own string, so the marks see it unchanged.
        if (changed != rows[size_t(i)])
            rows[size_t(i)] = std::move(changed);
    }
}

} // namespace tolvane
