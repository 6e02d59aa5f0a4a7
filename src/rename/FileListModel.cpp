#include "rename/FileListModel.h"

#include "names/CaseFold.h"
#include "names/NameCodec.h"
#include "names/NameLimits.h"
#include "names/NaturalOrder.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

namespace tolvane {

namespace {

// A file as the sort sees it: the eight bytes of its key after those every key begins with
// (high byte first, zero past the end, so that the integers compare as the bytes do), and its
// index. Most comparisons are between the two integers alone.
struct SortItem {
    quint64 head;
    int file;
};

} // namespace

FileListModel::FileListModel(FolderSource source) : m_source(std::move(source)), m_matcher(m_pattern) {}

FileListModel::~FileListModel() = default;

bool FileListModel::setPattern(const QString &pattern)
{
    if (pattern == m_pattern)
        return false;
    m_pattern = pattern;
    m_matcher = NamePattern(pattern);
    filter();
    return true;
}

QString FileListModel::nameOf(size_t file) const
{
    return m_names.empty() ? decodeFileName(bytesOf(file)) : m_names[file];
}

QString FileListModel::name(int i) const
{
    if (i < 0 || i >= count())
        return {};
    return nameOf(size_t(m_shown[size_t(i)]));
}

QByteArray FileListModel::bytes(int i) const
{
    return bytesView(i).toByteArray();
}

QByteArrayView FileListModel::bytesView(int i) const
{
    if (i < 0 || i >= count())
        return {};
    return bytesOf(size_t(m_shown[size_t(i)]));
}

FolderIdentity FileListModel::folderIdentity() const
{
    return m_listing ? m_listing->identity : FolderIdentity{};
}

bool FileListModel::isListed(const QByteArray &name) const
{
    if (!m_listedKnown) {
        m_listed.clear();
        for (int i = 0; i < count(); ++i)
            m_listed.insert(bytes(i));
        m_listedKnown = true;
    }
    return m_listed.contains(name);
}

const QSet<QByteArray> &FileListModel::folderEntries() const
{
    // Made once for each reading of the folder, not at every keystroke that asks.
    if (m_entriesOf != m_listing) {
        m_entries.clear();
        if (m_listing) {
            m_entries.reserve(qsizetype(m_listing->entries.size()));
            for (const FolderEntry &entry : m_listing->entries)
                m_entries.insert(m_listing->bytes(entry).toByteArray());
        }
        m_entriesOf = m_listing;
    }
    return m_entries;
}

const DiskRules &FileListModel::diskRules() const
{
    if (m_rulesOf != m_listing) {
        m_rules = m_listing && m_source.diskRules ? m_source.diskRules(m_path, *m_listing) : DiskRules{};
        m_rulesOf = m_listing;
    }
    return m_rules;
}

const QSet<QByteArray> &FileListModel::foldedEntries() const
{
    if (m_foldedEntriesOf != m_listing) {
        m_foldedEntries.clear();
        if (m_listing) {
            m_foldedEntries.reserve(qsizetype(m_listing->entries.size()));
            for (const FolderEntry &entry : m_listing->entries)
                m_foldedEntries.insert(foldedName(m_listing->bytes(entry)));
        }
        m_foldedEntriesOf = m_listing;
    }
    return m_foldedEntries;
}

std::unique_ptr<PassForecast> FileListModel::newForecast() const
{
    return std::make_unique<PassForecast>(
        [this](const QByteArray &name) { return folderEntries().contains(name); },
        [this](const QByteArray &name) { return isListed(name); }, diskRules(),
        [this](const QByteArray &key) { return foldedEntries().contains(key); });
}

SysError FileListModel::read(const QString &path, bool force)
{
    if (path.isEmpty())
        return {};
    SysError error;
    std::shared_ptr<const FolderListing> listing = m_source.listing(path, force, &error);
    if (!listing)
        return error;
    m_path = path;
    if (listing != m_listing)
        take(std::move(listing));
    return {};
}

void FileListModel::take(std::shared_ptr<const FolderListing> listing)
{
    // The entries about to be replaced point into the old listing: it goes with them.
    const std::shared_ptr<const FolderListing> previous = std::exchange(m_listing, listing);
    // Each name's natural sort key is built once; sorting then compares plain bytes. A
    // name in plain ASCII, as most are, gets its key straight from its bytes.
    size_t units = 0;
    for (const FolderEntry &entry : listing->entries)
        units += size_t(entry.size);
    std::vector<Entry> files;
    files.reserve(listing->entries.size());
    std::string keys;
    keys.reserve(3 * units);
    for (size_t i = 0; i < listing->entries.size(); ++i) {
        const FolderEntry &entry = listing->entries[i];
        const QByteArrayView bytes = listing->bytes(entry);
        if (!entry.isFile || bytes.startsWith('.'))
            continue;
        Entry file;
        file.entry = quint32(i);
        file.keyAt = keys.size();
        if (!appendNaturalKeyOfAscii(bytes, &keys))
            appendNaturalKey(foldCase(decodeFileName(bytes)), &keys);
        file.keyLength = quint32(keys.size() - file.keyAt);
        files.push_back(file);
    }
    m_files = std::move(files);
    m_keys = std::move(keys);
    m_folded.clear();
    // A list longer than the name table is refused: filter then puts in order only the
    // part the table shows, instead of sorting every file first.
    m_filesInOrder = m_files.size() <= size_t(kTableRows);
    m_names.clear();
    // The folder's names for the marks are made again when next asked, not kept from this one.
    m_entries.clear();
    m_entriesOf.reset();
    if (m_filesInOrder) {
        std::vector<int> order(m_files.size());
        std::iota(order.begin(), order.end(), 0);
        sortByName(order.begin(), order.end(), order.end());
        std::vector<Entry> sorted;
        sorted.reserve(m_files.size());
        for (const int i : order)
            sorted.push_back(m_files[size_t(i)]);
        m_files = std::move(sorted);
        // Every name of a list the table holds is shown or matched, so all are decoded
        // now, in list order: the strings then lie in memory in the order the table, the
        // pages and the marks go through them.
        m_names.reserve(m_files.size());
        for (size_t file = 0; file < m_files.size(); ++file)
            m_names.push_back(decodeFileName(bytesOf(file)));
    }
    filter();
}

void FileListModel::filter()
{
    m_listedKnown = false;
    ++m_generation;
    m_shown.clear();
    m_shown.reserve(m_files.size());
    const bool all = m_matcher.matchesEverything();
    if (!all && m_folded.size() != m_files.size()) {
        m_folded.clear();
        m_folded.reserve(m_files.size());
        for (size_t file = 0; file < m_files.size(); ++file)
            m_folded.push_back(foldCase(nameOf(file)));
    }
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (all || m_matcher.matchesFolded(m_folded[i]))
            m_shown.push_back(int(i));
    }
    if (!m_filesInOrder) {
        // Only the first rows of the table need their order: pick them out, then sort those.
        const auto middle = m_shown.size() > size_t(kTableRows) ? m_shown.begin() + kTableRows : m_shown.end();
        sortByName(m_shown.begin(), middle, m_shown.end());
    }
}

void FileListModel::sortByName(std::vector<int>::iterator first, std::vector<int>::iterator middle,
                          std::vector<int>::iterator last) const
{
    // The bytes every key begins with decide nothing; each file is sorted by the eight that
    // follow them, and only files whose eight agree compare the rest of their keys.
    size_t common = 0;
    if (first != last) {
        const Entry &one = m_files[size_t(*first)];
        const char *const oneKey = m_keys.data() + one.keyAt;
        common = one.keyLength;
        for (auto i = first; i != last && common > 0; ++i) {
            const Entry &file = m_files[size_t(*i)];
            const size_t most = std::min<size_t>(common, file.keyLength);
            common = size_t(std::mismatch(oneKey, oneKey + most, m_keys.data() + file.keyAt).first - oneKey);
        }
    }
    std::vector<SortItem> items;
    items.reserve(size_t(last - first));
    for (auto i = first; i != last; ++i) {
        const Entry &file = m_files[size_t(*i)];
        const char *const key = m_keys.data() + file.keyAt;
        quint64 head = 0;
        if (file.keyLength >= common + 8) {
            head = qFromBigEndian<quint64>(key + common);
        } else {
            for (size_t k = common; k < common + 8; ++k)
                head = (head << 8) | (k < file.keyLength ? static_cast<unsigned char>(key[k]) : 0u);
        }
        items.push_back({head, *i});
    }
    // Items whose eight bytes agree go by the rest of their keys, then by their names.
    const auto sameHeadLess = [this, common](const SortItem &a, const SortItem &b) {
        const Entry &one = m_files[size_t(a.file)];
        const Entry &other = m_files[size_t(b.file)];
        const int order = std::memcmp(m_keys.data() + one.keyAt + common, m_keys.data() + other.keyAt + common,
                                      std::min(one.keyLength, other.keyLength) - common);
        if (order != 0)
            return order < 0;
        if (one.keyLength != other.keyLength)
            return one.keyLength < other.keyLength;
        // Names that read alike (they differ in letter case or leading zeros) are rare.
        return compareCodeUnits(decodeFileName(bytesOf(size_t(a.file))), decodeFileName(bytesOf(size_t(b.file)))) < 0;
    };
    const auto less = [&sameHeadLess](const SortItem &a, const SortItem &b) {
        return a.head != b.head ? a.head < b.head : sameHeadLess(a, b);
    };
    // A radix pass over the heads measured no faster than this in paired rounds of whole
    // loads of 10,000 files (median 0.87-0.97 of this, quartiles 0.61-1.43: inside the spread).
    const auto itemsMiddle = items.begin() + (middle - first);
    if (itemsMiddle != items.end())
        std::nth_element(items.begin(), itemsMiddle, items.end(), less);
    std::sort(items.begin(), itemsMiddle, less);
    for (const SortItem &item : items)
        *first++ = item.file;
}

} // namespace tolvane
