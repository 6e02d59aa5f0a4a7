#include "platform/SysError.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace tolvane;

TEST(SysError, DescriptionsForEachNumber)
{
    const QString tooMany = errorDescription(ErrorNumber::SubscriptOutOfRange);
    EXPECT_TRUE(tooMany.contains(u"10,000")) << tooMany.toStdString();
    EXPECT_TRUE(tooMany.contains(u"*.mp3")) << tooMany.toStdString();
    EXPECT_EQ(errorDescription(68), u"Device unavailable");
    EXPECT_EQ(errorDescription(70), u"Permission denied");
    EXPECT_EQ(errorDescription(75), u"Path/File access error");
    EXPECT_EQ(errorDescription(76), u"Path not found");
    EXPECT_TRUE(errorDescription(0).isEmpty());
    EXPECT_TRUE(errorDescription(5).isEmpty());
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
