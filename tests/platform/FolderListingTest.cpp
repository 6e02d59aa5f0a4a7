/*
 * Runs listFolder and checkFolder on real folders made for each test, and reads every entry back
 * through the listing's bytes() as raw bytes and name() as decoded text. The tests cover entry
 * kinds (links, a pipe, a dangling link), names that are not UTF-8, folders too large for one
 * read, a name block that grows while the folder is read, and copies that outlive their source.
 * They also check the error numbers for missing, non-folder and empty paths.
 */
#include "platform/FolderListing.h"

#include "names/NameCodec.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>

using namespace tolvane;

TEST(FolderListing, KindsOfEntries)
{
    TestDir dir;
    dir.createFile(QStringLiteral("song.mp3"), "x");
    dir.createFile(QStringLiteral(".hidden"));
    dir.createFolder(QStringLiteral("Album"));
    // The byte 0xE9 on its own is not valid UTF-8, so this name can only round-trip through
    // decodeFileName.
    dir.createRawFile("caf\xe9.txt"); // Latin-1, not UTF-8
    dir.createLink("song.mp3", "to-file");
    dir.createLink("Album", "to-folder");
    dir.createLink("nowhere", "dangling");
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    // A pipe is neither a folder nor a regular file, so it gives an entry with both flags false.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);

    struct Kind {
        bool isFolder;
        bool isFile;
    };
    // Links take the kind of their target, while the dangling link and the pipe count as neither
    // folder nor file.
    const std::map<QByteArray, Kind> expected = {
        {"song.mp3", {false, true}},  {".hidden", {false, true}},   {"Album", {true, false}},
        {"caf\xe9.txt", {false, true}}, {"to-file", {false, true}}, {"to-folder", {true, false}},
        {"dangling", {false, false}}, {"pipe", {false, false}},
    };

    const FolderListing listing = listFolder(dir.path());
    EXPECT_FALSE(bool(listing.error));
    std::map<QByteArray, Kind> found;
    for (const FolderEntry &entry : listing.entries) {
        const QByteArray bytes = listing.bytes(entry).toByteArray();
        // name() must agree with decoding the raw bytes, so the two views of an entry can never
        // drift apart.
        EXPECT_EQ(listing.name(entry), decodeFileName(bytes));
        // emplace returns false in .second when the name is already in the map, which catches an
        // entry listed twice.
        EXPECT_TRUE(found.emplace(bytes, Kind{entry.isFolder, entry.isFile}).second)
            << "listed twice: " << bytes.constData();
    }
    // Equal sizes plus every expected name found means there is no extra entry either.
    ASSERT_EQ(found.size(), expected.size());
    for (const auto &[name, kind] : expected) {
        ASSERT_TRUE(found.count(name)) << name.constData();
        EXPECT_EQ(found.at(name).isFolder, kind.isFolder) << name.constData();
        EXPECT_EQ(found.at(name).isFile, kind.isFile) << name.constData();
    }
}

TEST(FolderListing, LargeFolderSpansManyReads)
{
    // Long names make the folder larger than one read buffer, so reads must continue.
    TestDir dir;
    QSet<QString> names;
    // Each name is about 41 bytes, so the 10001 names come to roughly 410,000 bytes of entries.
    for (int i = 0; i < 10001; ++i)
        names.insert(QStringLiteral("a rather long file name, number %1.mp3").arg(i));
    for (const QString &name : std::as_const(names))
        dir.createFile(name);

    const FolderListing listing = listFolder(dir.path());
    EXPECT_FALSE(bool(listing.error));
    QSet<QString> listed;
    for (const FolderEntry &entry : listing.entries) {
        EXPECT_TRUE(entry.isFile);
        listed.insert(listing.name(entry));
    }
    EXPECT_EQ(listing.entries.size(), size_t(names.size()));
    EXPECT_EQ(listed, names);
}

// The block of names starts as large as the folder says it is. tmpfs says less than its names
// take, so there the block has to grow while the folder is read, and every entry read before
// must still find its name.
TEST(FolderListing, NamesStayGoodWhenTheirBlockGrows)
{
    // /dev/shm is tmpfs, the file system whose folder size understates its names.
    QTemporaryDir dir(QStringLiteral("/dev/shm/tolvane-test-XXXXXX"));
    if (!dir.isValid())
        GTEST_SKIP() << "no /dev/shm to make a folder in";
    const QByteArray path = QFile::encodeName(dir.path());
    std::set<QByteArray> names;
    qsizetype nameBytes = 0;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray name = "a name long enough to outgrow the folder's size " + QByteArray::number(i);
        ::close(::open(QByteArray(path + '/' + name).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        names.insert(name);
        // The extra byte counts each name's NUL. The 48-byte prefix plus 10,890 digit bytes over
        // 3000 names totals 157,890 bytes.
        nameBytes += name.size() + 1;
    }
    struct stat folder {};
    ASSERT_EQ(::stat(path.constData(), &folder), 0);
    // If the folder's size already covers every name, the block never grows and the test would
    // prove nothing.
    if (folder.st_size >= nameBytes)
        GTEST_SKIP() << "/dev/shm's folders say they are as large as their names";

    const FolderListing listing = listFolder(dir.path());
    ASSERT_FALSE(bool(listing.error));
    std::set<QByteArray> listed;
    for (const FolderEntry &entry : listing.entries) {
        const QByteArrayView bytes = listing.bytes(entry);
        // Reading one byte past the view checks the NUL terminator. A view left pointing into the
        // block before it grew would fail here or in the comparison.
        EXPECT_EQ(bytes.data()[bytes.size()], '\0');
        listed.insert(bytes.toByteArray());
    }
    EXPECT_EQ(listing.entries.size(), names.size());
    EXPECT_EQ(listed, names);
}

// The names of a listing lie in one block of its own: each entry's bytes are followed by a
// NUL (they go to system calls as they are), and a copy of the listing keeps them good after
// the listing it was copied from is gone.
TEST(FolderListing, NamesStayGoodInACopyOfTheListing)
{
    TestDir dir;
    dir.createRawFile("caf\xe9.txt");
    dir.createFile(QStringLiteral("b.txt"));
    dir.createFolder(QStringLiteral("c"));
    FolderListing copy;
    {
        const FolderListing listing = listFolder(dir.path());
        ASSERT_FALSE(bool(listing.error));
        // The source listing is destroyed at the closing brace, so every read below relies on the
        // copy alone.
        copy = listing;
    }
    std::set<QByteArray> names;
    for (const FolderEntry &entry : copy.entries) {
        const QByteArrayView bytes = copy.bytes(entry);
        EXPECT_EQ(bytes.data()[bytes.size()], '\0');
        EXPECT_EQ(copy.name(entry), decodeFileName(bytes));
        names.insert(bytes.toByteArray());
    }
    EXPECT_EQ(names, (std::set<QByteArray>{"caf\xe9.txt", "b.txt", "c"}));
}

TEST(FolderListing, Errors)
{
    TestDir dir;
    dir.createFile(QStringLiteral("file.txt"));
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString notFolder = dir.filePath(QStringLiteral("file.txt"));
    struct Case {
        QString path;
        bool atDriveRoot;
        int number;
    };
    // A missing path reports DeviceUnavailable at a drive root but PathNotFound elsewhere. A plain
    // file and an empty path both count as not found, and the test folder itself gives 0.
    const Case cases[] = {
        {missing, false, ErrorNumber::PathNotFound},
        {missing, true, ErrorNumber::DeviceUnavailable},
        {notFolder, false, ErrorNumber::PathNotFound},
        {QString(), false, ErrorNumber::PathNotFound},
        {dir.path(), false, 0},
    };
    for (const Case &c : cases) {
        const FolderListing listing = listFolder(c.path, c.atDriveRoot);
        EXPECT_EQ(listing.error.number, c.number) << c.path.toStdString();
        // The description must match errorDescription even when the number is 0.
        EXPECT_EQ(listing.error.description, errorDescription(c.number));
        if (c.number != 0) {
            EXPECT_TRUE(listing.entries.empty());
        }
        // checkFolder must report the same number that listFolder did.
        EXPECT_EQ(checkFolder(c.path, c.atDriveRoot).number, c.number) << c.path.toStdString();
    }
}

TEST(FolderListing, FolderWithNonUtf8Path)
{
    TestDir dir;
    const QByteArray rawPath = QFile::encodeName(dir.path()) + "/d\xff";
    ASSERT_EQ(::mkdir(rawPath.constData(), 0755), 0);
    // The decoded QString path must map back to the same 0xFF byte for listFolder to find the
    // folder.
    const QString path = dir.path() + u'/' + decodeFileName("d\xff");
    dir.createRawFile("d\xff/inner");
    const FolderListing listing = listFolder(path);
    EXPECT_FALSE(bool(listing.error));
    ASSERT_EQ(listing.entries.size(), 1u);
    EXPECT_EQ(listing.bytes(listing.entries.front()), "inner");
    EXPECT_FALSE(bool(checkFolder(path)));
}
