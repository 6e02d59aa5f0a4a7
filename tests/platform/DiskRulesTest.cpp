// What a folder's disk does with names, learnt from the disk, and the check of the name on
// disk after a rename where the disk folds case. (A real exFAT card: tests/rename/ExfatPassTest.)
#include "FolderTree.h"
#include "TestDir.h"

#include "platform/DiskRulesProbe.h"
#include "platform/FileRename.h"
#include "platform/FolderListing.h"
#include "platform/RenameSyscalls.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

using namespace tolvane;
using namespace Qt::StringLiterals;

namespace {

TEST(DiskRules, AnOrdinaryFolderKeepsCaseAndTakesEveryName)
{
    TestDir dir;
    dir.createFiles({u"Photo.JPG"_s, u"photo.jpg"_s, u"b.txt"_s});
    EXPECT_EQ(learnDiskRules(dir.path(), listFolder(dir.path())), DiskRules{});
    RenameFolder folder(dir.path());
    EXPECT_EQ(folder.diskRules(), DiskRules{});
    // A listing of another folder than the one at the path tells nothing of it.
    TestDir other;
    other.createFile(u"x"_s);
    EXPECT_EQ(learnDiskRules(dir.path(), listFolder(other.path())), DiskRules{});
    // A device that is not there holds nothing that can be told.
    EXPECT_TRUE(deviceFileSystem(~0ULL).isEmpty());
}

// A disk that ignores case and keeps names its own way, acted out on the real folder for the
// names of one file: "photo.jpg" in any case reaches the file, and a rename gives it its name
// in lower case, whatever was asked (as FAT mounted with shortname=lower shows names).
QByteArray onDisk(const char *name)
{
    const QByteArray asked(name);
    return asked.toLower() == "photo.jpg" ? QByteArray("photo.jpg") : asked;
}

const RenameSyscalls &system()
{
    static const RenameSyscalls calls = systemRenameSyscalls();
    return calls;
}

RenameSyscalls loweringCalls()
{
    RenameSyscalls calls = systemRenameSyscalls();
    calls.renameat2 = [](int a, const char *from, int c, const char *to, unsigned int flags) {
        struct stat st {};
        if ((flags & RENAME_NOREPLACE) && system().fstatat(c, onDisk(to).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            errno = EEXIST;
            return -1;
        }
        return system().renameat2(a, onDisk(from).constData(), c, onDisk(to).constData(), flags);
    };
    calls.renameat = [](int a, const char *from, int c, const char *to) {
        return system().renameat(a, onDisk(from).constData(), c, onDisk(to).constData());
    };
    calls.fstatat = [](int fd, const char *name, struct stat *st, int flags) {
        return system().fstatat(fd, onDisk(name).constData(), st, flags);
    };
    return calls;
}

TEST(DiskRules, ARenameThatCameOutNamedOtherwiseFailsItsRow)
{
    TestDir dir;
    dir.createFile(u"photo.jpg"_s, "P");
    setRenameSyscalls(loweringCalls());
    const SysError error = RenameFolder(dir.path()).rename("photo.jpg", "Photo.JPG");
    setRenameSyscalls(systemRenameSyscalls());
    EXPECT_TRUE(bool(error));
    EXPECT_TRUE(error.description.endsWith(u"the disk did not keep the name as it was given"_s))
        << error.description.toStdString();
    EXPECT_EQ(error.nowNamed, QByteArray("photo.jpg"));
    EXPECT_EQ(tree(dir.path()), QStringList{u"photo.jpg = P"_s}); // and no private name left
}

} // namespace
