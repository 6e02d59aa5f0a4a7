// The page store and the read-back of hidden characters: the store must agree with a plain
// model of it, a drawn page read back must leave every row as it was, and what restoreName
// gives back must draw as the line the user sees.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "names/DisplayName.h"
#include "names/NameLimits.h"
#include "names/PageText.h"

#include <vector>

using namespace tolvane;

namespace {

constexpr char16_t kAlphabet[] = {u'a', u'b', u'\r', u'\n', u'\t', 0x1B, 0x7F, 0x2028, 0x2029, 0x240D,
                                  0x240A, 0xFFFD, 0xD83D, 0xDE00, 0xDC80, 0xDCFF, u'.', u' '};
// A short table, so that pages near its end are tried as often as pages inside it.
constexpr int kRows = 30;

// The store as plainly as it can be written.
void modelStore(const QString &boxText, std::vector<QString> &rows, int offset)
{
    if (boxText.isEmpty())
        return;
    QString rest = boxText;
    for (int i = 0; i < kPageRows - 1; ++i) {
        const qsizetype cr = rest.indexOf(QLatin1Char('\r'));
        if (cr < 0)
            continue;
        const QString line = rest.left(cr);
        rest = rest.mid(cr + 2);
        if (offset + i < kRows)
            rows[offset + i] = restoreName(line, rows[offset + i]);
    }
    if (offset + kPageRows - 1 < kRows)
        rows[offset + kPageRows - 1] = restoreName(rest, rows[offset + kPageRows - 1]);
}

void checkRestore(const QString &line, const QString &row)
{
    FUZZ_CHECK(displayName(row).size() == row.size());
    FUZZ_CHECK(restoreName(displayName(row), row) == row);
    // A line the user could see as it is (nothing in it would be drawn differently) must be
    // exactly what the restored row draws as.
    if (displayName(line) == line)
        FUZZ_CHECK(displayName(restoreName(line, row)) == line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const QStringView alphabet(kAlphabet, std::size(kAlphabet));
    const int offset = input.number(kRows);
    std::vector<QString> rows(kRows);
    for (QString &row : rows)
        row = input.name(8, alphabet);

    // Drawn and read back unchanged, every row survives.
    std::vector<QString> readBack = rows;
    const QString page = pageText([&](int k) { return offset + k < kRows ? displayName(rows[offset + k]) : QString(); });
    storePage(page, readBack, offset, restoreName);
    FUZZ_CHECK(readBack == rows);

    // Any text at all is stored as the model stores it.
    const QString boxText = input.name(120, alphabet);
    std::vector<QString> stored = rows;
    std::vector<QString> modelled = rows;
    storePage(boxText, stored, offset, restoreName);
    modelStore(boxText, modelled, offset);
    FUZZ_CHECK(stored == modelled);

    for (const QString &row : rows)
        checkRestore(boxText.left(12), row);
    return 0;
}
