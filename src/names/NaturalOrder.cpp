#include "names/NaturalOrder.h"

#include "names/CaseFold.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tolvane {

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A code unit for the main comparison: folded on the spot.
struct FoldOnTheSpot
{
    char32_t operator()(QStringView text, qsizetype i) const { return foldedUnitAt(text, i); }
};

int sign(bool less)
{
    return less ? -1 : 1;
}

// Compares run by run without allocating: a sort of 10,000 names calls this often.
template <typename Fold>
int compareRuns(QStringView a, QStringView b, Fold fold)
{
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    const qsizetype sizeA = a.size();
    const qsizetype sizeB = b.size();
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < sizeA && j < sizeB) {
        if (isDigit(pa[i]) && isDigit(pb[j])) {
            while (i < sizeA && pa[i] == u'0')
                ++i;
            while (j < sizeB && pb[j] == u'0')
                ++j;
            qsizetype endA = i;
            while (endA < sizeA && isDigit(pa[endA]))
                ++endA;
            qsizetype endB = j;
            while (endB < sizeB && isDigit(pb[endB]))
                ++endB;
            // Without leading zeros the longer number is the bigger one, of any length.
            if (endA - i != endB - j)
                return sign(endA - i < endB - j);
            for (; i < endA; ++i, ++j) {
                if (pa[i] != pb[j])
                    return sign(pa[i] < pb[j]);
            }
            continue;
        }
        const char32_t ca = fold(a, i);
        const char32_t cb = fold(b, j);
        if (ca != cb)
            return sign(ca < cb);
        ++i;
        ++j;
    }
    if (i < sizeA)
        return 1;
    if (j < sizeB)
        return -1;
    return 0;
}

} // namespace

// The tie-break, so that different names never compare equal.
int compareCodeUnits(QStringView a, QStringView b)
{
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (pa[i] != pb[i])
            return sign(pa[i] < pb[i]);
    }
    if (a.size() == b.size())
        return 0;
    return sign(a.size() < b.size());
}

int naturalCompare(QStringView a, QStringView b)
{
    const int order = compareRuns(a, b, FoldOnTheSpot());
    return order != 0 ? order : compareCodeUnits(a, b);
}

namespace {

char *putUnit(char *out, char16_t unit)
{
    out[0] = static_cast<char>(unit >> 8);
    out[1] = static_cast<char>(unit & 0xFF);
    return out + 2;
}

} // namespace

namespace {

// Room for the key of a name of size units: at most 7 bytes a unit (a lone digit takes
// marker, length and itself), on the stack for all but very long names.
struct KeyBuffer {
    explicit KeyBuffer(qsizetype size)
        : start(size <= kOnStack ? stack : (heap.resize(size_t(7 * size)), heap.data()))
    {
    }
    KeyBuffer(const KeyBuffer &) = delete;
    KeyBuffer &operator=(const KeyBuffer &) = delete;

    static constexpr qsizetype kOnStack = 256;
    char stack[7 * kOnStack];
    std::string heap;
    char *start;
};

} // namespace

void appendNaturalKey(QStringView folded, std::string *key)
{
    // compareRuns meets two runs of digits only where both begin (everything before them
    // compared equal, and a digit never equals a non-digit). A run against a non-digit
    // compares as its first digit, and every digit falls on the same side of a non-digit,
    // so one marker among the digits stands for them all.
    // Written into a buffer and appended at once, as pushing byte by byte costs several times more.
    const char16_t *units = folded.utf16();
    const qsizetype size = folded.size();
    KeyBuffer buffer(size);
    char *out = buffer.start;
    for (qsizetype i = 0; i < size;) {
        const char16_t unit = units[i];
        if (!isDigit(unit)) {
            out = putUnit(out, unit);
            ++i;
            continue;
        }
        while (i < size && units[i] == u'0')
            ++i;
        qsizetype end = i;
        while (end < size && isDigit(units[end]))
            ++end;
        const auto length = static_cast<quint32>(end - i);
        out = putUnit(out, u'0');
        out = putUnit(out, static_cast<char16_t>(length >> 16));
        out = putUnit(out, static_cast<char16_t>(length & 0xFFFF));
        for (; i < end; ++i)
            *out++ = static_cast<char>(units[i]);
    }
    key->append(buffer.start, size_t(out - buffer.start));
}

namespace {

// What a byte of a name in ASCII becomes in its folded text: itself, A to Z as a to z. Digits
// and bytes past ASCII, which need more than that, are kSpecial.
constexpr unsigned char kSpecial = 0xFF;

struct AsciiFolds {
    unsigned char unit[256];

    constexpr AsciiFolds() : unit()
    {
        for (int byte = 0; byte < 256; ++byte) {
            if (byte >= 0x80 || (byte >= '0' && byte <= '9'))
                unit[byte] = kSpecial;
            else
                unit[byte] = static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte);
        }
    }
};

constexpr AsciiFolds kAsciiFolds;

} // namespace

bool appendNaturalKeyOfAscii(QByteArrayView name, std::string *key)
{
    // ASCII decodes to the same code units, and folds as foldedUnitAt folds it. The same
    // steps as appendNaturalKey, in a loop of its own: a folder's names go through it by the
    // hundred thousand.
    const auto *bytes = reinterpret_cast<const unsigned char *>(name.data());
    const qsizetype size = name.size();
    KeyBuffer buffer(size);
    char *out = buffer.start;
    constexpr quint64 kOnes = 0x0101010101010101u;
    constexpr quint64 kHigh = 0x8080808080808080u;
    for (qsizetype i = 0; i < size;) {
        // Eight bytes at once while they are ASCII, up to the first digit among them: most
        // of a name goes this way. Each step works within bytes (nothing carries into the next
        // byte), so only finding the first digit depends on the order bytes lie in memory.
        // The key buffer has room for the sixteen bytes written even when fewer are kept.
        quint64 chunk = kHigh; // past the end: taken a byte at a time
        if (size - i >= 8)
            std::memcpy(&chunk, bytes + i, 8);
        if (!(chunk & kHigh)) {
            // A byte's high bit is set where it is at least '0', and where it is at most '9'.
            const quint64 digits = ((chunk | kHigh) - kOnes * '0') & (kOnes * ('9' | 0x80) - chunk) & kHigh;
            const quint64 upper = ((chunk | kHigh) - kOnes * 'A') & (kOnes * ('Z' | 0x80) - chunk) & kHigh;
            chunk += upper >> 2; // 0x20 on each capital letter
            unsigned char folded[8];
            std::memcpy(folded, &chunk, 8);
            for (int k = 0; k < 8; ++k) {
                out[2 * k] = 0;
                out[2 * k + 1] = static_cast<char>(folded[k]);
            }
            int kept = 8;
            if (digits != 0) {
                kept = (std::endian::native == std::endian::little ? std::countr_zero(digits) : std::countl_zero(digits)) / 8;
            }
            out += 2 * kept;
            i += kept;
            if (kept == 8)
                continue;
        } else {
            // A byte at a time up to the next digit.
            while (i < size && kAsciiFolds.unit[bytes[i]] != kSpecial) {
                out[0] = 0;
                out[1] = static_cast<char>(kAsciiFolds.unit[bytes[i]]);
                out += 2;
                ++i;
            }
            if (i == size)
                break;
            if (bytes[i] >= 0x80)
                return false;
        }
        // A run of digits.
        while (i < size && bytes[i] == '0')
            ++i;
        qsizetype end = i;
        while (end < size && unsigned(bytes[end] - '0') <= 9u)
            ++end;
        const auto length = static_cast<quint32>(end - i);
        out = putUnit(out, u'0');
        out = putUnit(out, static_cast<char16_t>(length >> 16));
        out = putUnit(out, static_cast<char16_t>(length & 0xFFFF));
        for (; i < end; ++i) // runs of digits are short: a call to memcpy costs more
            *out++ = static_cast<char>(bytes[i]);
    }
    key->append(buffer.start, size_t(out - buffer.start));
    return true;
}

} // namespace tolvane
