#include "platform/SysError.h"

#include "TestDir.h"
#include "platform/FolderListing.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>

using namespace tolvane;

// The words a user reads in a load's box come from what the system answers for real folders:
// a folder that is missing, or is a file, is not found; one that may not be read is denied;
// a place whose root has gone is an unavailable device.
TEST(SysError, RealFoldersThatCannotBeOpenedGiveTheWordsTheUserReads)
{
    const TestDir dir;
    dir.createFile(QStringLiteral("notes.txt"));
    struct Row {
        QString path;
        bool atDriveRoot;
        int number;
        QString words;
    };
    QList<Row> rows{
        {dir.filePath(QStringLiteral("missing")), false, 76, QStringLiteral("Path not found")},
        {dir.filePath(QStringLiteral("missing/deeper")), false, 76, QStringLiteral("Path not found")},
        {dir.filePath(QStringLiteral("notes.txt")), false, 76, QStringLiteral("Path not found")},
        {dir.filePath(QStringLiteral("missing")), true, 68, QStringLiteral("Device unavailable")},
    };
    if (geteuid() != 0) {
        dir.createFolder(QStringLiteral("locked"));
        ASSERT_TRUE(QFile::setPermissions(dir.filePath(QStringLiteral("locked")), QFileDevice::Permissions()));
        rows.append({dir.filePath(QStringLiteral("locked")), false, 70, QStringLiteral("Permission denied")});
    }
    for (const Row &row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        for (const SysError &error : {listFolder(row.path, row.atDriveRoot).error, checkFolder(row.path, row.atDriveRoot)}) {
            EXPECT_EQ(error.number, row.number);
            EXPECT_EQ(error.description, row.words);
        }
    }
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A folder that can be read gives no error at all.
    EXPECT_FALSE(bool(listFolder(dir.path()).error));
    EXPECT_FALSE(bool(checkFolder(dir.path())));
}

TEST(SysError, ErrnoMapping)
{
    struct Case {
        int err;
        bool atDriveRoot;
        int number;
    };
    const Case cases[] = {
        {ENOENT, false, 76},   {ENOTDIR, false, 76}, {ENOENT, true, 68},  {ENOTDIR, true, 68},
        {ENOMEDIUM, false, 68}, {ENODEV, false, 68}, {ENXIO, false, 68},  {EIO, false, 68},
        {ESTALE, false, 68},   {ENOTCONN, false, 68}, {EHOSTDOWN, false, 68},
        {EACCES, false, 70},   {EPERM, true, 70},
    };
    for (const Case &c : cases) {
        const SysError error = errorFromErrno(c.err, c.atDriveRoot);
        EXPECT_EQ(error.number, c.number) << "errno " << c.err;
        EXPECT_EQ(error.description, errorDescription(c.number)) << "errno " << c.err;
        EXPECT_TRUE(bool(error));
    }
}

TEST(SysError, OtherErrnosAddTheSystemWording)
{
    const SysError exists = errorFromErrno(EEXIST);
    EXPECT_EQ(exists.number, ErrorNumber::PathFileAccess);
    EXPECT_EQ(exists.description, u"Path/File access error: File exists");

    const SysError tooLong = errorFromErrno(ENAMETOOLONG, true);
    EXPECT_EQ(tooLong.number, ErrorNumber::PathFileAccess);
    EXPECT_EQ(tooLong.description, u"Path/File access error: File name too long");

    EXPECT_FALSE(bool(errorFromErrno(0)));
}
