/*
 * Builds real file-system fixtures in a temporary folder by calling POSIX functions on the encoded
 * byte path, so names need not be valid UTF-8. Failures are reported through GoogleTest assertions
 * rather than return values. The destructor walks the tree depth-first, without following links,
 * to delete it.
 */
#include "TestDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <ftw.h>
#include <cstdio>
#include <unistd.h>

#include <algorithm>

TestDir::TestDir()
{
    EXPECT_TRUE(m_dir.isValid());
}

namespace {

// nftw calls this for each entry, and FTW_DEPTH makes it reach children before their folder; a
// nonzero result stops the walk.
int removeEntry(const char *path, const struct stat *, int, FTW *)
{
    return ::remove(path);
}

} // namespace

TestDir::~TestDir()
{
    // Removed by its bytes: Qt's own removal cannot name files whose names are not UTF-8.
    ::nftw(QFile::encodeName(path()).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void TestDir::createFile(const QString &name, const QByteArray &contents) const
{
    createRawFile(QFile::encodeName(name), contents);
}

void TestDir::createFiles(const QStringList &names) const
{
    for (const QString &name : names)
        createFile(name);
}

void TestDir::createRawFile(const QByteArray &name, const QByteArray &contents) const
{
    const QByteArray full = QFile::encodeName(path()) + '/' + name;
    // O_EXCL makes creating a name that already exists fail the assertion instead of overwriting
    // the file.
    const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << full.constData();
    if (!contents.isEmpty()) {
        EXPECT_EQ(::write(fd, contents.constData(), size_t(contents.size())), contents.size());
    }
    ::close(fd);
}

void TestDir::createFolder(const QString &name) const
{
    ASSERT_TRUE(QDir(path()).mkpath(name));
}

QStringList TestDir::names() const
{
    QStringList result = QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                | QDir::NoDotAndDotDot);
    std::sort(result.begin(), result.end());
    return result;
}

QByteArray TestDir::contents(const QString &name) const
{
    QFile file(filePath(name));
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TestDir::setTimes(const QString &name, qint64 secondsSinceEpoch) const
{
    const QByteArray where = QFile::encodeName(name.isEmpty() ? path() : filePath(name));
    // The first entry sets the access time and the second the modification time, both to the same
    // whole second.
    const timespec times[2] = {{secondsSinceEpoch, 0}, {secondsSinceEpoch, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, where.constData(), times, 0), 0) << where.constData();
}

void TestDir::createLink(const char *target, const char *name) const
{
    const QByteArray link = QFile::encodeName(path()) + '/' + name;
    ASSERT_EQ(::symlink(target, link.constData()), 0) << name;
}
