#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>

// Reads the inputs of one check from the fuzzer's bytes. Names are drawn mostly from a
// small alphabet of the characters that matter to the code under test, so that matches,
// dots, digits and hidden characters come up often; byte 0xFF takes the next two bytes as
// any code unit, so nothing is out of reach.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    // The next byte, or 0 once the input is used up.
    unsigned byte() { return m_at < m_size ? m_data[m_at++] : 0u; }

    // A number from 0 to limit - 1.
    int number(int limit) { return static_cast<int>(byte() % static_cast<unsigned>(limit)); }

    QString name(int maxUnits, QStringView alphabet)
    {
        const int length = number(maxUnits + 1);
        QString text;
        text.reserve(length);
        for (int i = 0; i < length && m_at < m_size; ++i) {
            const unsigned pick = byte();
            if (pick == 0xFF) {
                const unsigned high = byte();
                text += QChar(static_cast<char16_t>((high << 8) | byte()));
            } else {
                text += alphabet[pick % static_cast<unsigned>(alphabet.size())];
            }
        }
        return text;
    }

    // Every byte not read yet.
    QByteArray rest()
    {
        const QByteArray bytes(reinterpret_cast<const char *>(m_data + m_at), static_cast<qsizetype>(m_size - m_at));
        m_at = m_size;
        return bytes;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};
