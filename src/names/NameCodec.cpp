#include "names/NameCodec.h"

#include <algorithm>
#include <cstring>

namespace tolvane {

namespace {

// The lone surrogate that holds a byte which is not part of valid UTF-8.
constexpr char16_t kEscapeBase = 0xDC00; // byte 0x80 becomes U+DC80, byte 0xFF U+DCFF

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence starting at bytes[at] and its code point,
// or 0 when the byte there does not start one (bad lead, overlong, surrogate, too large,
// cut short).
int validSequence(const unsigned char *bytes, qsizetype size, qsizetype at, char32_t *codePoint)
{
    const unsigned char lead = bytes[at];
    int length = 0;
    unsigned char low = 0x80; // the range of the second byte, narrowed to exclude overlongs,
    unsigned char high = 0xBF; // surrogates and code points past U+10FFFF
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (size - at < length)
        return 0;
    const unsigned char second = bytes[at + 1];
    if (second < low || second > high)
        return 0;
    value = (value << 6) | (second & 0x3F);
    for (int k = 2; k < length; ++k) {
        const unsigned char next = bytes[at + k];
        if (!isContinuation(next))
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    *codePoint = value;
    return length;
}

void appendUtf8(char *out, qsizetype &written, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out[written++] = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out[written++] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[written++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out[written++] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[written++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[written++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out[written++] = static_cast<char>(0xF0 | (codePoint >> 18));
        out[written++] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out[written++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[written++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

QString decodeFileName(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    // Eight bytes at a time while none has its high bit set, then byte by byte.
    qsizetype at = 0;
    for (quint64 chunk; size - at >= 8; at += 8) {
        std::memcpy(&chunk, data + at, 8);
        if (chunk & 0x8080808080808080u)
            break;
    }
    while (at < size && data[at] < 0x80)
        ++at;
    if (at == size) // most names are plain ASCII
        return QString::fromLatin1(bytes.data(), size);

    // Every byte gives at most one UTF-16 code unit, so the byte count is enough room.
    QString name(size, Qt::Uninitialized);
    QChar *out = name.data();
    qsizetype written = 0;
    for (qsizetype k = 0; k < at; ++k)
        out[written++] = QChar(char16_t(data[k]));
    while (at < size) {
        const unsigned char byte = data[at];
        if (byte < 0x80) {
            out[written++] = QChar(char16_t(byte));
            ++at;
            continue;
        }
        char32_t codePoint = 0;
        const int length = validSequence(data, size, at, &codePoint);
        if (length == 0) {
            // Only this byte is kept aside; the next one may start a valid sequence.
            out[written++] = QChar(static_cast<char16_t>(kEscapeBase + byte));
            ++at;
            continue;
        }
        if (codePoint >= 0x10000) {
            out[written++] = QChar(QChar::highSurrogate(codePoint));
            out[written++] = QChar(QChar::lowSurrogate(codePoint));
        } else {
            out[written++] = QChar(static_cast<char16_t>(codePoint));
        }
        at += length;
    }
    name.truncate(written);
    return name;
}

void encodeFileName(const QString &name, QByteArray *bytes)
{
    const QChar *in = name.constData();
    const qsizetype size = name.size();
    // Most names are plain ASCII, a byte a unit: told by one look at every unit, then copied
    // unit by unit, both in loops without a branch.
    char16_t units = 0;
    for (qsizetype i = 0; i < size; ++i)
        units |= in[i].unicode();
    if (units < 0x80) {
        bytes->resize(size);
        char *out = bytes->data();
        for (qsizetype i = 0; i < size; ++i)
            out[i] = static_cast<char>(in[i].unicode());
        return;
    }
    // A code unit gives at most three bytes (a pair gives four for two units).
    bytes->resize(size * 3);
    char *out = bytes->data();
    qsizetype written = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = in[i].unicode();
        if (unit < 0x80) {
            out[written++] = static_cast<char>(unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && in[i + 1].isLowSurrogate()) {
            appendUtf8(out, written, QChar::surrogateToUcs4(unit, in[i + 1].unicode()));
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            out[written++] = static_cast<char>(unit - kEscapeBase); // a byte kept aside by decoding
        } else if (QChar::isSurrogate(unit)) {
            appendUtf8(out, written, 0xFFFD);
        } else {
            appendUtf8(out, written, unit);
        }
    }
    bytes->truncate(written);
}

QByteArray encodeFileName(const QString &name)
{
    QByteArray bytes;
    encodeFileName(name, &bytes);
    return bytes;
}

} // namespace tolvane
