/*
 * Tests the helpers that name and find places. driveString writes a volume as "root [name]", and
 * isDriveString and driveRoot read it back. pathIsWithin compares whole path parts, volumeForPath
 * gives the index of the longest root that holds a path, and startPlace turns a given start folder
 * into an absolute folder and its place. The global provider can be replaced and then set back to
 * the system one.
 */
#include "platform/Volumes.h"

#include "TestDir.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace tolvane;

TEST(Volumes, DriveStringRoundTrip)
{
    // A root may hold brackets itself; the last " [" separates it from the name.
    const Volume volumes[] = {
        {QStringLiteral("/"), QStringLiteral("File System")},
        {QStringLiteral("/media/u/Disk [2]"), QStringLiteral("Backup")},
    };
    for (const Volume &volume : volumes) {
        const QString text = driveString(volume);
        EXPECT_TRUE(isDriveString(text)) << text.toStdString();
        EXPECT_EQ(driveRoot(text), volume.root) << text.toStdString();
    }
    EXPECT_EQ(driveString({QStringLiteral("/home/ann"), QStringLiteral("Home")}),
              u"/home/ann [Home]");
}

// Text counts as a drive string only with an absolute root, a space before the last "[" and a "]"
// at the end; otherwise driveRoot hands it back unchanged, and " [x]" fails because its root would
// be empty.
TEST(Volumes, IsDriveStringAndDriveRoot)
{
    struct Case {
        const char16_t *text;
        bool isDrive;
        const char16_t *root;
    };
    const Case cases[] = {
        {u"/ [File System]", true, u"/"},
        {u"/mnt/a [b] [Label]", true, u"/mnt/a [b]"},
        {u"/home/ann", false, u"/home/ann"},
        {u"/home [Home", false, u"/home [Home"},
        {u"/home[Home]", false, u"/home[Home]"},
        {u"relative [x]", false, u"relative [x]"},
        {u" [x]", false, u" [x]"},
        {u"", false, u""},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(isDriveString(text), c.isDrive) << text.toStdString();
        EXPECT_EQ(driveRoot(text), QString::fromUtf16(c.root)) << text.toStdString();
    }
}

// A root holds a path only at a "/" boundary, so "/home/anna" is outside "/home/ann". A trailing
// slash on either side makes no difference, and a relative path is outside even "/".
TEST(Volumes, PathIsWithin)
{
    struct Case {
        const char16_t *path;
        const char16_t *root;
        bool within;
    };
    const Case cases[] = {
        {u"/anything/at/all", u"/", true},
        {u"/", u"/", true},
        {u"relative", u"/", false},
        {u"/home/ann", u"/home/ann", true},
        {u"/home/ann/", u"/home/ann", true},
        {u"/home/ann/Music", u"/home/ann", true},
        {u"/home/anna", u"/home/ann", false},
        {u"/home", u"/home/ann", false},
        {u"/mnt/x", u"/mnt/x/", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pathIsWithin(QString::fromUtf16(c.path), QString::fromUtf16(c.root)), c.within)
            << QString::fromUtf16(c.path).toStdString() << " in "
            << QString::fromUtf16(c.root).toStdString();
    }
}

TEST(Volumes, VolumeForPathPicksTheLongestRoot)
{
    const QList<Volume> volumes = {
        {QStringLiteral("/home/ann"), QStringLiteral("Home")},
        {QStringLiteral("/"), QStringLiteral("File System")},
        {QStringLiteral("/home/ann/usb"), QStringLiteral("Stick")},
        {QStringLiteral("/media/disk"), QStringLiteral("Disk")},
    };
    // "/home/ann/usb/photos" lies within roots 0, 1 and 2, and the longest, index 2, wins.
    // "/home/ann/usbkey" is not within "/home/ann/usb", so index 0 wins.
    EXPECT_EQ(volumeForPath(volumes, QStringLiteral("/home/ann/usb/photos")), 2);
    EXPECT_EQ(volumeForPath(volumes, QStringLiteral("/home/ann/usbkey")), 0);
    EXPECT_EQ(volumeForPath(volumes, QStringLiteral("/media/disk")), 3);
    EXPECT_EQ(volumeForPath(volumes, QStringLiteral("/media/diskette")), 1);
    EXPECT_EQ(volumeForPath(volumes, QStringLiteral("relative/path")), -1);
    EXPECT_EQ(volumeForPath({}, QStringLiteral("/home")), -1);
}

// A start folder opens in the place with the longest root that holds it, given absolute or
// relative to the working folder; one outside every place, missing, or a file is not found.
TEST(Volumes, StartPlaceIsTheFolderInThePlaceThatHoldsIt)
{
    const TestDir outer;
    const TestDir elsewhere;
    outer.createFolder(QStringLiteral("stick/photos"));
    outer.createFile(QStringLiteral("notes.txt"));
    const QList<Volume> volumes = {{outer.path(), QStringLiteral("Home")},
                                   {outer.filePath(QStringLiteral("stick")), QStringLiteral("Stick")}};
    // Relative rows resolve against the working folder, which is switched to outer here and put
    // back after the loop.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(outer.path()));
    const struct {
        QString given;
        QString folder;
        int place;
    } rows[] = {
        {outer.filePath(QStringLiteral("stick/photos/")), outer.filePath(QStringLiteral("stick/photos")), 1},
        {QStringLiteral("./stick/../stick"), outer.filePath(QStringLiteral("stick")), 1},
        {QStringLiteral("."), outer.path(), 0},
        {QStringLiteral("missing"), outer.filePath(QStringLiteral("missing")), -1},
        {QStringLiteral("notes.txt"), outer.filePath(QStringLiteral("notes.txt")), -1},
        {elsewhere.path(), elsewhere.path(), -1},
    };
    for (const auto &row : rows) {
        const StartPlace start = startPlace(row.given, volumes);
        EXPECT_EQ(start.folder, row.folder) << row.given.toStdString();
        EXPECT_EQ(start.place, row.place) << row.given.toStdString();
        EXPECT_EQ(start.error.number, row.place < 0 ? ErrorNumber::PathNotFound : 0) << row.given.toStdString();
    }
    QDir::setCurrent(previous);
}

TEST(Volumes, ProviderCanBeReplacedAndRestored)
{
    const QList<Volume> fixed = {{QStringLiteral("/tmp/a"), QStringLiteral("A")}};
    setVolumeProvider(std::make_shared<FixedVolumeProvider>(fixed));
    EXPECT_EQ(volumeProvider().volumes(), fixed);

    // nullptr puts back the system provider, whose first place is the home folder.
    setVolumeProvider(nullptr);
    const QList<Volume> system = volumeProvider().volumes();
    ASSERT_GE(system.size(), 1);
    EXPECT_EQ(system.first(), (Volume{QDir::homePath(), QStringLiteral("Home")}));
}
