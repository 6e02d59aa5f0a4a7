#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real temporary folder with builder methods, removed with everything in it at the end.
class TestDir
{
public:
    TestDir();
    ~TestDir();

    QString path() const { return m_dir.path(); } // no trailing "/"
    QString filePath(const QString &name) const { return path() + QLatin1Char('/') + name; }

    // Creates an empty file (or one holding contents); name may lie in an existing subfolder ("sub/x").
    void createFile(const QString &name, const QByteArray &contents = {}) const;
    void createFiles(const QStringList &names) const;
    // Creates a file from raw name bytes (names that are not UTF-8).
    void createRawFile(const QByteArray &name, const QByteArray &contents = {}) const;
    void createFolder(const QString &name) const;
    // Creates a symbolic link name pointing at target (which need not exist).
    void createLink(const char *target, const char *name) const;
    // Sets the access and modification times of an entry (the folder itself when name is
    // empty), so that rules about times are tested without waiting for the clock.
    void setTimes(const QString &name, qint64 secondsSinceEpoch) const;

    // The names in the folder (not "." or ".."), sorted by code unit, decoded as UTF-8.
    QStringList names() const;
    QByteArray contents(const QString &name) const;

private:
    QTemporaryDir m_dir;
};
