#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <iomanip>
#include <ostream>

// GoogleTest finds these by argument lookup, so failures show the text rather than raw bytes.
// Code units outside printable ASCII are written as \uXXXX so hidden characters are visible.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"';
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 0x20 && unit < 0x7F && unit != u'\\' && unit != u'"')
            *os << static_cast<char>(unit);
        else
            *os << "\\u" << std::hex << std::setw(4) << std::setfill('0') << static_cast<unsigned>(unit)
                << std::dec;
    }
    *os << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"';
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"')
            *os << c;
        else
            *os << "\\x" << std::hex << std::setw(2) << std::setfill('0') << static_cast<unsigned>(byte)
                << std::dec;
    }
    *os << '"';
}

// A string of the given UTF-16 code units, lone surrogates and all.
inline QString units(std::initializer_list<char16_t> codeUnits)
{
    QString text;
    for (char16_t unit : codeUnits)
        text += QChar(unit);
    return text;
}
