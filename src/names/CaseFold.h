#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace tolvane {

// The case-folded form of a name, as natural order and the file list patterns compare names.
// It is QString::toCaseFolded (simple folding, code point by code point, so the length is
// kept) except that lone surrogates stay as they are: Qt turns those after the first
// changed character into U+FFFD, which would make names that differ only in a byte that
// is not UTF-8 (see NameCodec.h) fold alike, and fold differently from foldedUnitAt.
QString foldCase(const QString &text);

// Code unit i of foldCase(text), worked out on the spot, for comparing without allocating.
inline char16_t foldedUnitAt(QStringView text, qsizetype i)
{
    const char16_t unit = text.utf16()[i];
    if (unit < 0x80)
        return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + 0x20) : unit;
    if (!QChar::isSurrogate(unit))
        return static_cast<char16_t>(QChar::toCaseFolded(char32_t(unit))); // BMP folds into the BMP
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text.utf16()[i + 1]))
        return QChar::highSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(unit, text.utf16()[i + 1])));
    if (QChar::isLowSurrogate(unit) && i > 0 && QChar::isHighSurrogate(text.utf16()[i - 1]))
        return QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(text.utf16()[i - 1], unit)));
    return unit; // a lone surrogate
}

} // namespace tolvane
