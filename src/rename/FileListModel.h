#pragma once

#include "names/FilterPattern.h"
#include "platform/FolderListing.h"
#include "rename/NameRules.h"
#include "rename/RenamePreview.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolvane {

// Where the file list gets a folder's listing and its disk's rules: the system's
// (systemFolderSource in platform/FolderSource.h), or a test's own.
struct FolderSource {
    // The folder's listing, read again when forced, else perhaps one known to be unchanged;
    // nullptr with *error set when the folder cannot be read.
    std::function<std::shared_ptr<const FolderListing>(const QString &path, bool force, SysError *error)> listing;
    // What the folder's disk does with names, learnt once for each reading of the folder.
    std::function<DiskRules(const QString &path, const FolderListing &listing)> diskRules;
};

// The files of one folder that match the pattern, in natural order (in a list longer than the
// name table, which is refused, the first kTableRows of them). Holds regular files and links
// to them, never folders or hidden (dot) files. Reading a path reads the folder (unless it is
// known unchanged); a new pattern filters again. A read that fails returns its error and
// leaves the list as it was.
class FileListModel
{
public:
    explicit FileListModel(FolderSource source);
    ~FileListModel();

    QString path() const { return m_path; }
    // Reads the folder at path; force reads it again even when it is known unchanged. An
    // empty path reads nothing.
    SysError read(const QString &path, bool force = false);
    QString pattern() const { return m_pattern; }
    // Whether the pattern changed (and the list was filtered again).
    bool setPattern(const QString &pattern);
    int count() const { return int(m_shown.size()); }

    // Entry i; the empty string at or past the end of the list.
    QString name(int i) const;
    // Entry i as the exact bytes the folder holds; empty at or past the end.
    QByteArray bytes(int i) const;
    // The same without a copy: good until the folder is read again.
    QByteArrayView bytesView(int i) const;
    // Which folder the list was read from.
    FolderIdentity folderIdentity() const;
    // Every name the folder held when it was read, as bytes: the listed files and all the
    // list leaves out (dot files, files the pattern hides, folders).
    const QSet<QByteArray> &folderEntries() const;
    // What the folder's disk does with names (whether it folds case, whether it has the names
    // of FAT), learnt from the disk once for each reading of the folder.
    const DiskRules &diskRules() const;
    // The foldedName of every name the folder held when it was read, for a disk that folds case.
    const QSet<QByteArray> &foldedEntries() const;
    // The start of a forecast of a rename pass over this list: the folder's entries, the list
    // and its disk's rules as the pass will meet them. Good while the list is not read again.
    std::unique_ptr<PassForecast> newForecast() const;
    // Goes up each time the list's entries change (a reading, a new pattern).
    int generation() const { return m_generation; }
    // Whether name (as bytes) is one of the list's entries.
    bool isListed(const QByteArray &name) const;

private:
    struct Entry {
        size_t keyAt = 0; // where its natural sort key lies in m_keys
        quint32 keyLength = 0;
        quint32 entry = 0; // its entry in m_listing
    };
    // The name of m_files[file] exactly as the folder holds it.
    QByteArrayView bytesOf(size_t file) const { return m_listing->bytes(m_listing->entries[m_files[file].entry]); }
    // The name of m_files[file] as text: kept for a list the table holds, else decoded now.
    QString nameOf(size_t file) const;
    void take(std::shared_ptr<const FolderListing> listing);
    void filter();
    // Puts the files [first, last) index in natural order from first to middle, the ones
    // after middle following in no particular order.
    void sortByName(std::vector<int>::iterator first, std::vector<int>::iterator middle,
                    std::vector<int>::iterator last) const;

    FolderSource m_source;
    QString m_path;
    QString m_pattern = QStringLiteral("*");
    NamePattern m_matcher;
    std::shared_ptr<const FolderListing> m_listing; // what m_files was built from
    mutable std::shared_ptr<const FolderListing> m_entriesOf; // the listing m_entries was made of
    mutable QSet<QByteArray> m_entries;
    mutable std::shared_ptr<const FolderListing> m_rulesOf; // the listing m_rules was learnt with
    mutable DiskRules m_rules;
    mutable std::shared_ptr<const FolderListing> m_foldedEntriesOf;
    mutable QSet<QByteArray> m_foldedEntries;
    mutable QSet<QByteArray> m_listed; // the bytes of the entries shown, made when first asked
    mutable bool m_listedKnown = false;
    int m_generation = 0;
    // Every listed file; in natural order unless there are more than the name table holds,
    // and then only the matching files the table can show are put in order, in m_shown.
    std::vector<Entry> m_files;
    bool m_filesInOrder = true;
    std::string m_keys;        // the natural sort keys of m_files, one after another
    std::vector<QString> m_folded; // m_files' names case-folded, made when a pattern first needs them
    // m_files' names decoded, made with the list; empty for a list too long for the table,
    // which is refused, and whose names are decoded as they are shown.
    std::vector<QString> m_names;
    std::vector<int> m_shown;  // indexes into m_files that match
};

} // namespace tolvane
