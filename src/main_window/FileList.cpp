#include "main_window/FileList.h"

#include "main_window/FolderCache.h"
#include "names/CaseFold.h"
#include "names/NaturalOrder.h"
#include "platform/Volumes.h"

#include <algorithm>
#include <numeric>

namespace tolvane {

FileList::FileList(QWidget *parent) : QWidget(parent), m_matcher(m_pattern)
{
    setVisible(false);
}

FileList::~FileList() = default;

SysError FileList::setPath(const QString &path)
{
    return read(path, false);
}

SysError FileList::Refresh()
{
    return read(m_path, true);
}

void FileList::setPattern(const QString &pattern)
{
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    m_matcher = NamePattern(pattern);
    filter();
    Q_EMIT patternChanged();
}

QString FileList::List(int i) const
{
    return i >= 0 && i < listCount() ? m_files[size_t(m_shown[size_t(i)])].name : QString();
}

QByteArray FileList::listBytes(int i) const
{
    return i >= 0 && i < listCount() ? m_files[size_t(m_shown[size_t(i)])].bytes : QByteArray();
}

namespace {

// A folder that is not found because its whole place has gone (a removed stick, an
// unmounted disk) is reported as an unavailable device.
SysError driveAwareError(const QString &path, const SysError &error)
{
    if (error.number != ErrorNumber::PathNotFound)
        return error;
    const QList<Volume> volumes = volumeProvider().volumes();
    const int volume = volumeForPath(volumes, path);
    if (volume < 0)
        return error;
    const SysError rootError = checkFolder(volumes[volume].root, true);
    return rootError ? rootError : error;
}

} // namespace

FolderIdentity FileList::folderIdentity() const
{
    return m_listing ? m_listing->identity : FolderIdentity{};
}

SysError FileList::read(const QString &path, bool force)
{
    if (path.isEmpty())
        return {};
    SysError error;
    std::shared_ptr<const FolderListing> listing =
        FolderCache::instance().listing(path, false, &error, force);
    if (!listing)
        return driveAwareError(path, error);

    const bool pathChanged = path != m_path;
    m_path = path;
    if (listing != m_listing) {
        m_listing = listing;
        std::vector<Entry> files;
        files.reserve(listing->entries.size());
        for (const FolderEntry &entry : listing->entries) {
            if (!entry.isFile || entry.bytes.startsWith('.'))
                continue;
            files.push_back({entry.bytes, entry.name, foldCase(entry.name)});
        }
        std::sort(files.begin(), files.end(), [](const Entry &a, const Entry &b) {
            return naturalCompareFolded(a.folded, a.name, b.folded, b.name) < 0;
        });
        m_files = std::move(files);
        filter();
    }
    if (pathChanged)
        Q_EMIT this->pathChanged();
    return {};
}

void FileList::filter()
{
    m_shown.clear();
    m_shown.reserve(m_files.size());
    const bool all = m_matcher.matchesEverything();
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (all || m_matcher.matchesFolded(m_files[i].folded))
            m_shown.push_back(int(i));
    }
}

} // namespace tolvane
