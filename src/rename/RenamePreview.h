#pragma once

#include "rename/NameRules.h"
#include "rename/RenamePass.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace tolvane {

// What the rename pass will do with a row, and for a row that will fail, why.
enum class RowForecast { Unchanged, Rename, Fail };

enum class FailReason {
    None,
    TakenByListedFile,  // another file of the list holds the name when the row's turn comes
    TakenByEarlierRow,  // an earlier row of the pass is given the same name
    TakenByUnlisted,    // an entry the list does not show: hidden by the filter, a dot file, a folder
    Empty,
    DotName,
    HoldsSlash,
    HoldsNul,
    TooLong,
    RefusedCharacter,  // a character the disk refuses (FAT, exFAT)
    EndsInDotOrSpace,  // on FAT and exFAT
    TakenIgnoringCase, // another entry holds the name in other letter case, on a disk that folds case
};

struct RowPrediction {
    RowForecast forecast = RowForecast::Unchanged;
    FailReason reason = FailReason::None;
};

// The rename pass run dry, one row at a time in list order, against the folder's entries
// (every name the folder holds, as bytes: listed files, dot files, files the filter hides,
// folders, links). A row fails when its new name breaks the name rules or is taken at that
// moment: by a listed file not yet renamed away, by an entry the list does not show, or by an
// earlier row's new name; a row whose name an earlier row has freed succeeds, as in the pass.
// Names are compared by their exact bytes, as the pass renames, so a change of letter case
// alone is a rename that succeeds. On a disk that folds case they are compared by foldedName:
// a name another entry holds in other letter case is taken, and a change of letter case alone
// is still a rename (the pass goes through a private name).
class PassForecast
{
public:
    // inFolder tells whether the folder held a name when it was read; isListed, whether a name
    // is the current name of one of the list's rows. Each is asked only about new names that
    // break no name rule (isListed only about names found taken), so either may build what
    // it needs when first asked. On a disk that folds case, inFolderFolded is asked instead of
    // inFolder, with a foldedName: whether an entry's foldedName is that.
    using NameTest = std::function<bool(const QByteArray &name)>;
    PassForecast(NameTest inFolder, NameTest isListed, DiskRules rules = {}, NameTest inFolderFolded = {});
    // Goes on from where base stopped, without changing it (base must outlive this).
    explicit PassForecast(const PassForecast *base);

    RowPrediction next(const RenameRow &row)
    {
        return next(row.current, row.newName, [&row] { return QByteArrayView(row.currentBytes); });
    }
    // The same for a row given in parts: currentBytes() gives the current name's bytes, asked
    // for only when the name changes; they need only live for the call.
    template <typename CurrentBytes>
    RowPrediction next(const QString &current, const QString &newName, CurrentBytes currentBytes)
    {
        const int row = m_row++;
        if (current == newName)
            return {};
        return renamed(row, currentBytes(), newName);
    }
    // Makes room for the names of this many rows, when the first name is put: rows that all
    // keep their names cost no table.
    void reserve(int rows);

private:
    static constexpr int kFreed = -1;
    static constexpr int kUntouched = -2;

    // The names this layer touched, in an open-addressed table, with their bytes copied into
    // blocks of its own: a name costs no allocation of its own, and its hash is worked out
    // once however many layers it is looked up in.
    struct Slot {
        size_t hash = 0;
        const char *bytes = nullptr; // none: a free slot
        qsizetype size = 0;
        int state = kUntouched;
    };
    // What the pass does with row, whose name changes from currentBytes to newName.
    RowPrediction renamed(int row, QByteArrayView currentBytes, const QString &newName);
    // The slot holding name, or the free slot where it would go; the table must not be empty.
    size_t slotFor(size_t hash, QByteArrayView name) const;
    void put(size_t hash, QByteArrayView name, int state);
    void grow(int rows);
    const char *keep(QByteArrayView name);

    // kFreed for a name renamed away, the row given it, or kUntouched for a name untouched.
    int touchedState(size_t hash, QByteArrayView name) const;
    bool taken(size_t hash, const QByteArray &name) const;

    // The key a name is filed under: its bytes, or on a disk that folds case its foldedName.
    const QByteArray &keyOf(const QByteArray &name);

    NameTest m_inFolder;
    NameTest m_isListed;
    DiskRules m_rules;
    NameTest m_inFolderFolded;
    QByteArray m_folded; // the last key worked out, its room used again
    const PassForecast *m_base = nullptr;
    std::vector<Slot> m_slots; // a power of two of them, at most half used
    // One bit for each name put here, so that a look through the layers passes over most
    // layers that do not hold a name without touching their tables.
    static constexpr size_t kFilterBits = 8192;
    // Where a name falls in the filter: other bits of its hash than those placing it in a table.
    static size_t filterBit(size_t hash) { return ((hash >> 13) ^ (hash >> 29)) % kFilterBits; }
    std::array<quint64, kFilterBits / 64> m_filter{};
    qsizetype m_used = 0;
    int m_plannedRows = 0; // the room asked for before the first name was put
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char *m_free = nullptr; // room left in the last block
    size_t m_left = 0;
    QByteArray m_target; // the new name being looked at, its room used again row after row
    int m_row = 0; // the next row
};

// The words for a reason, as the user reads them beside a row.
QString failReasonText(FailReason reason);

} // namespace tolvane
