// Natural order is a total order: antisymmetric, zero only for equal names, transitive, the
// same as the order of the names' sort keys (then their code units) that the file list sorts
// by, and names that fold alike are ordered by their code units. Folding itself agrees with Qt's wherever a name is valid UTF-16.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "names/CaseFold.h"
#include "names/NaturalOrder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

using namespace tolvane;

namespace {

constexpr char16_t kAlphabet[] = {u'a', u'A', u'b', u'0', u'0', u'1', u'9', u' ', u'.', u'_',
                                  0xC9, 0xE9, 0x212A, u'k', 0xD801, 0xDC00, 0xDC28, 0x660};

int sign(int value)
{
    return (value > 0) - (value < 0);
}

int plainOrder(const QString &a, const QString &b)
{
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return a[i].unicode() < b[i].unicode() ? -1 : 1;
    }
    return sign(static_cast<int>(a.size() - b.size()));
}

// The order of two names by their sort keys, as the file list sorts them.
int keyOrder(const std::string &keyA, const QString &a, const std::string &keyB, const QString &b)
{
    const int order = std::memcmp(keyA.data(), keyB.data(), std::min(keyA.size(), keyB.size()));
    if (order != 0)
        return sign(order);
    if (keyA.size() != keyB.size())
        return keyA.size() < keyB.size() ? -1 : 1;
    return sign(compareCodeUnits(a, b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const QStringView alphabet(kAlphabet, std::size(kAlphabet));
    const std::array<QString, 3> names{input.name(10, alphabet), input.name(10, alphabet), input.name(10, alphabet)};
    std::array<QString, 3> folded;
    std::array<std::string, 3> keys;
    for (std::size_t i = 0; i < names.size(); ++i) {
        folded[i] = foldCase(names[i]);
        appendNaturalKey(folded[i], &keys[i]);
    }

    for (std::size_t i = 0; i < names.size(); ++i) {
        FUZZ_CHECK(folded[i].size() == names[i].size());
        if (names[i].isValidUtf16())
            FUZZ_CHECK(folded[i] == names[i].toCaseFolded());
    }

    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            const QString &a = names[i];
            const QString &b = names[j];
            const int order = sign(naturalCompare(a, b));
            FUZZ_CHECK(order == -sign(naturalCompare(b, a)));
            FUZZ_CHECK((order == 0) == (a == b));
            FUZZ_CHECK(order == keyOrder(keys[i], a, keys[j], b));
            if (folded[i] == folded[j])
                FUZZ_CHECK(order == plainOrder(a, b));
            for (std::size_t k = 0; k < 3; ++k) {
                if (order < 0 && naturalCompare(b, names[k]) < 0)
                    FUZZ_CHECK(naturalCompare(a, names[k]) < 0);
            }
        }
    }
    return 0;
}
