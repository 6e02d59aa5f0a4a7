// The replacement loop against a plain model of it: the same result and the same guard, for
// one row and over a table of rows.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "operations/NameOperations.h"

#include <vector>

using namespace tolvane;

namespace {

// Few letters, so that find occurs often and replacements feed new matches.
constexpr char16_t kAlphabet[] = {u'a', u'b', u'a', u'b', u'c', 0xFEFF, 0xD83D, 0xDE00};

QString modelReplace(QString row, const QString &find, const QString &replacement, bool *guardHit)
{
    if (find.isEmpty() || find == replacement)
        return row;
    const QString saved = row;
    int count = 0;
    while (row.contains(find)) {
        ++count;
        if (count > 100) {
            *guardHit = true;
            const qsizetype first = saved.indexOf(find);
            return saved.left(first) + replacement + saved.mid(first + find.size());
        }
        const qsizetype at = row.indexOf(find, 0, Qt::CaseSensitive);
        row = row.left(at) + replacement + row.mid(at + find.size());
    }
    return row;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const QStringView alphabet(kAlphabet, std::size(kAlphabet));
    const QString find = input.name(3, alphabet);
    const QString replacement = input.name(4, alphabet);
    const QString first = input.name(40, alphabet);
    const QString second = input.name(40, alphabet);

    bool guardHit = false;
    bool modelGuardHit = false;
    const QString replaced = replaceRepeated(first, find, replacement, &guardHit);
    FUZZ_CHECK(replaced == modelReplace(first, find, replacement, &modelGuardHit));
    FUZZ_CHECK(guardHit == modelGuardHit);

    // Over rows: own copies (changed in place) and shared ones, a row past the count untouched.
    std::vector<QString> rows{first, second, first};
    rows[0].detach();
    int warnings = 0;
    bool secondGuardHit = false;
    replaceInRows(rows, 2, find, replacement, [&] { ++warnings; });
    FUZZ_CHECK(rows[0] == replaced);
    FUZZ_CHECK(rows[1] == modelReplace(second, find, replacement, &secondGuardHit));
    FUZZ_CHECK(rows[2] == first);
    FUZZ_CHECK(warnings == int(guardHit) + int(secondGuardHit));
    return 0;
}
