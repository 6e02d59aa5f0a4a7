/*
 * Predicts, row by row, what the rename pass will do: each row's new name is encoded as the pass
 * would encode it, checked against the disk's name rules, and then looked up under its key. The
 * key is the name's bytes, or its foldedName on a disk that folds case. The lookup runs through
 * this layer and every base layer below it, and only a name no row has touched is asked of the
 * folder as it was read. A taken name gets a reason from what holds it; otherwise the row's old
 * key is marked freed and its new key is marked with the row index, so later rows see both. Names
 * sit in a linear-probing table whose bytes are copied into shared blocks, and a per-layer bit
 * filter lets lookups skip most layers that lack a name.
 */
#include "rename/RenamePreview.h"

#include "names/NameCodec.h"
#include "rename/NameRules.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <utility>


namespace tolvane {

namespace {

// Maps each name rule to the reason shown for it, with Fits giving None; the return after the
// switch is reached only for a value outside the enumerators.
FailReason reasonFor(NameRule rule)
{
    switch (rule) {
    case NameRule::Fits:
        return FailReason::None;
    case NameRule::Empty:
        return FailReason::Empty;
    case NameRule::DotName:
        return FailReason::DotName;
    case NameRule::HoldsSlash:
        return FailReason::HoldsSlash;
    case NameRule::HoldsNul:
        return FailReason::HoldsNul;
    case NameRule::TooLong:
        return FailReason::TooLong;
    case NameRule::RefusedCharacter:
        return FailReason::RefusedCharacter;
    case NameRule::EndsInDotOrSpace:
        return FailReason::EndsInDotOrSpace;
    }
    return FailReason::None;
}

// Seeded as QHash seeds its hashes, so that names made to collide cannot slow the table down.
size_t hashOf(QByteArrayView name)
{
    return qHash(name, QHashSeed::globalSeed());
}

} // namespace

PassForecast::PassForecast(NameTest inFolder, NameTest isListed, DiskRules rules, NameTest inFolderFolded)
    : m_inFolder(std::move(inFolder)), m_isListed(std::move(isListed)), m_rules(rules),
      m_inFolderFolded(std::move(inFolderFolded))
{
}

// Starts with an empty table and filter but shares base's tests and rules. m_row carries on from
// base so row indexes keep counting, and lookups fall through to base through m_base.
PassForecast::PassForecast(const PassForecast *base)
    : m_inFolder(base->m_inFolder), m_isListed(base->m_isListed), m_rules(base->m_rules),
      m_inFolderFolded(base->m_inFolderFolded), m_base(base), m_row(base->m_row)
{
}

// On a disk that folds case, the returned reference is m_folded, which the next call overwrites,
// so a caller needing two keys at once must copy one.
const QByteArray &PassForecast::keyOf(const QByteArray &name)
{
    if (!m_rules.foldsCase)
        return name;
    m_folded = foldedName(name);
    return m_folded;
}

// Before any name is put, this only records the largest count asked for, so a pass whose rows all
// keep their names allocates nothing; once the table exists it grows at once.
void PassForecast::reserve(int rows)
{
    if (m_slots.empty())
        m_plannedRows = std::max(m_plannedRows, rows);
    else
        grow(rows);
}

void PassForecast::grow(int rows)
{
    // Two names a row at most, the table at most half full.
    size_t wanted = 16;
    // Smallest power of two, at least 16, with four slots per row: for 100 rows, 400 is wanted and
    // 16 doubles to 512. The table never shrinks.
    while (wanted < size_t(4 * std::max(rows, 0)))
        wanted *= 2;
    if (wanted <= m_slots.size())
        return;
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(wanted));
    for (const Slot &slot : old) {
        // Entries are placed again by their stored hash because the mask changes with the size;
        // their bytes stay where they are, in the blocks.
        if (slot.bytes)
            m_slots[slotFor(slot.hash, QByteArrayView(slot.bytes, slot.size))] = slot;
    }
}

size_t PassForecast::slotFor(size_t hash, QByteArrayView name) const
{
    const size_t mask = m_slots.size() - 1;
    // Linear probing from the masked hash. The stored hash is compared before the bytes, so most
    // mismatches cost no byte comparison, and the half-full rule keeps an empty slot to end the
    // loop.
    size_t at = hash & mask;
    while (m_slots[at].bytes && !(m_slots[at].hash == hash && QByteArrayView(m_slots[at].bytes, m_slots[at].size) == name))
        at = (at + 1) & mask;
    return at;
}

const char *PassForecast::keep(QByteArrayView name)
{
    // An empty name still takes one byte so its pointer is not null, since a null pointer marks a
    // free slot.
    const size_t size = size_t(std::max<qsizetype>(name.size(), 1));
    if (size > m_left) {
        // When the name does not fit, a new block of at least 16 KiB is opened and what is left of
        // the old one is abandoned.
        const size_t block = std::max<size_t>(size, 16 * 1024);
        m_blocks.push_back(std::make_unique<char[]>(block));
        m_free = m_blocks.back().get();
        m_left = block;
    }
    char *const kept = m_free;
    std::memcpy(kept, name.data(), size_t(name.size()));
    m_free += size;
    m_left -= size;
    return kept;
}

// Also creates the table: with no slots, 2 > 0 calls grow with at least 16 slots. With 16 slots
// and 8 used, 2 * 9 = 18 > 16, and grow(16) gives 64 slots. A name already present only has its
// state replaced; its filter bit was set when it was first put.
void PassForecast::put(size_t hash, QByteArrayView name, int state)
{
    // Full to half: four times the slots (room for as many rows as there are slots now).
    if (2 * (m_used + 1) > qsizetype(m_slots.size()))
        grow(std::max(int(m_slots.size()), m_plannedRows));
    Slot &slot = m_slots[slotFor(hash, name)];
    if (!slot.bytes) {
        slot = {hash, keep(name), name.size(), state};
        ++m_used;
        const size_t bit = filterBit(hash);
        m_filter[bit / 64] |= quint64(1) << (bit % 64);
    }
    slot.state = state;
}

int PassForecast::touchedState(size_t hash, QByteArrayView name) const
{
    const size_t bit = filterBit(hash);
    // Walks from the newest layer to the oldest, and the first one holding the name decides, so a
    // later state overrides an earlier one. A set bit may belong to another name, and then the
    // table lookup finds nothing and the walk goes on.
    for (const PassForecast *layer = this; layer; layer = layer->m_base) {
        if (!(layer->m_filter[bit / 64] >> (bit % 64) & 1))
            continue;
        const Slot &slot = layer->m_slots[layer->slotFor(hash, name)];
        if (slot.bytes)
            return slot.state;
    }
    return kUntouched;
}

bool PassForecast::taken(size_t hash, const QByteArray &key) const
{
    // A row index means an earlier row took the name, and kFreed means a row renamed it away; only
    // untouched names fall back to the folder as read.
    const int state = touchedState(hash, key);
    if (state != kUntouched)
        return state != kFreed;
    return m_rules.foldsCase ? m_inFolderFolded(key) : m_inFolder(key);
}

RowPrediction PassForecast::renamed(int i, QByteArrayView currentBytes, const QString &newName)
{
    encodeFileName(newName, &m_target);
    const QByteArray &target = m_target;
    // Rules are checked first, so the name tests are only asked about names that break no rule.
    if (const NameRule rule = checkName(target, m_rules); rule != NameRule::Fits)
        return {RowForecast::Fail, reasonFor(rule)};
    const QByteArray currentKey = m_rules.foldsCase ? foldedName(currentBytes) : QByteArray();
    const QByteArray &key = keyOf(target);
    const size_t targetHash = hashOf(key);
    // A change of letter case alone on a disk that folds case: the name is the file's own.
    const bool ownName = m_rules.foldsCase && currentKey == key;
    if (!ownName && taken(targetHash, key)) {
        FailReason reason = FailReason::TakenByUnlisted;
        // touchedState is at least 0 only when an earlier row was given the name. On a folding
        // disk, exact bytes absent from the folder mean the holder differs in letter case alone.
        // What is left is a listed file, or by default an entry the list does not show.
        if (touchedState(targetHash, key) >= 0)
            reason = FailReason::TakenByEarlierRow;
        else if (m_rules.foldsCase && !m_inFolder(target))
            reason = FailReason::TakenIgnoringCase;
        else if (m_isListed(target))
            reason = FailReason::TakenByListedFile;
        return {RowForecast::Fail, reason};
    }
    // The old name is freed before the new one is put, so when both share a key (a case change on
    // a folding disk) the name ends up held by the row, not freed.
    if (m_rules.foldsCase)
        put(hashOf(currentKey), currentKey, kFreed);
    else
        put(hashOf(currentBytes), currentBytes, kFreed);
    put(targetHash, key, i);
    return {RowForecast::Rename, FailReason::None};
}

QString failReasonText(FailReason reason)
{
    switch (reason) {
    case FailReason::None:
        return {};
    case FailReason::TakenByListedFile:
        return QStringLiteral("name taken by another file in this folder");
    case FailReason::TakenByEarlierRow:
        return QStringLiteral("two files are given this name; the first in the list gets it");
    case FailReason::TakenByUnlisted:
        return QStringLiteral("name taken by a file that the filter hides, a dot file or a folder");
    case FailReason::Empty:
        return QStringLiteral("the name is empty");
    case FailReason::DotName:
        return QStringLiteral("names cannot be . or ..");
    case FailReason::HoldsSlash:
        return QStringLiteral("names cannot contain /");
    case FailReason::HoldsNul:
        return QStringLiteral("names cannot contain the NUL character");
    case FailReason::TooLong:
        return QStringLiteral("longer than the file system allows (255 bytes)");
    case FailReason::RefusedCharacter:
        return refusedCharacterText();
    case FailReason::EndsInDotOrSpace:
        return endsInDotOrSpaceText();
    case FailReason::TakenIgnoringCase:
        return QStringLiteral("this disk ignores letter case, and another file here has this name in other letters");
    }
    return {};
}

} // namespace tolvane
