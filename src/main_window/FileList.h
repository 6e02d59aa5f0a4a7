#pragma once

#include "names/FilterPattern.h"
#include "platform/FolderListing.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace tolvane {

// The hidden file list: the files of one folder that match the pattern, in natural order.
// Holds regular files and links to them, never folders or hidden (dot) files. Writing Path
// reads the folder (unless it is known unchanged); writing Pattern filters again. A read that
// fails returns its error and leaves the list as it was.
class FileList : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QString Pattern READ pattern WRITE setPattern NOTIFY patternChanged)
    Q_PROPERTY(int ListCount READ listCount)

public:
    explicit FileList(QWidget *parent = nullptr);
    ~FileList() override;

    QString path() const { return m_path; }
    SysError setPath(const QString &path);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);
    int listCount() const { return int(m_shown.size()); }

    // Entry i; the empty string at or past the end of the list.
    Q_INVOKABLE QString List(int i) const;
    // Entry i as the exact bytes the folder holds; empty at or past the end.
    QByteArray listBytes(int i) const;
    // Which folder the list was read from.
    FolderIdentity folderIdentity() const;
    // Reads the folder again.
    Q_INVOKABLE SysError Refresh();

Q_SIGNALS:
    void pathChanged();
    void patternChanged();

private:
    struct Entry {
        QByteArray bytes;
        QString name;
        QString folded;
    };
    SysError read(const QString &path, bool force);
    void filter();

    QString m_path;
    QString m_pattern = QStringLiteral("*");
    NamePattern m_matcher;
    std::shared_ptr<const FolderListing> m_listing; // what m_files was built from
    std::vector<Entry> m_files;                     // every listed file, in natural order
    std::vector<int> m_shown;                       // indexes into m_files that match
};

} // namespace tolvane
