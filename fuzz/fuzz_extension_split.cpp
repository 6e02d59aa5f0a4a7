// Extension split and join: the split agrees with a plain model and joining gives the name back.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "names/ExtensionSplit.h"

using namespace tolvane;

namespace {

constexpr char16_t kAlphabet[] = {u'.', u'.', u'a', u'b', u' ', 0xD83D, 0xDE00};

SplitName modelSplit(const QString &name)
{
    // The dot at 1-based position L-1, L-2, L-3 or L-4, the first one found.
    const qsizetype length = name.size();
    for (qsizetype k = 1; k <= 4; ++k) {
        const qsizetype position = length - k;
        if (position >= 1 && name.at(position - 1) == QLatin1Char('.'))
            return {name.left(position - 1), name.right(k)};
    }
    return {name, QString()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const QString name = input.name(12, QStringView(kAlphabet, std::size(kAlphabet)));
    const SplitName split = splitExtension(name);
    const SplitName model = modelSplit(name);
    FUZZ_CHECK(split.base == model.base);
    FUZZ_CHECK(split.extension == model.extension);
    FUZZ_CHECK(split.extension.size() <= 4);
    FUZZ_CHECK(joinExtension(split.base, split.extension) == name);
    return 0;
}
