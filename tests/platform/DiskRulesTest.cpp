// What a folder's disk does with names, learnt from the disk, and the check of the name on
// disk after a rename where the disk folds case. (A real exFAT card: tests/rename/ExfatPassTest.)
#include "FolderTree.h"
#include "LoweringDisk.h"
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

TEST(DiskRules, ARenameThatCameOutNamedOtherwiseFailsItsRow)
{
    TestDir dir;
    dir.createFile(u"photo.jpg"_s, "P");
    setRenameSyscalls(loweringDiskCalls());
    const SysError error = RenameFolder(dir.path()).rename("photo.jpg", "Photo.JPG");
    setRenameSyscalls(systemRenameSyscalls());
    EXPECT_TRUE(bool(error));
    EXPECT_TRUE(error.description.endsWith(u"the disk did not keep the name as it was given"_s))
        << error.description.toStdString();
    EXPECT_EQ(error.nowNamed, QByteArray("photo.jpg"));
    EXPECT_EQ(tree(dir.path()), QStringList{u"photo.jpg = P"_s}); // and no private name left
}

TEST(DiskRules, ChecksHeldBackForAPassReadTheFolderOnceAndNameTheFilesNamedOtherwise)
{
    TestDir dir;
    dir.createFile(u"photo.jpg"_s, "P");
    dir.createFile(u"a.txt"_s, "A");
    dir.createFile(u"b.txt"_s, "B");
    setRenameSyscalls(loweringDiskCalls());
    RenameFolder folder(dir.path());
    folder.holdNameChecks();
    // Each rename goes through at once; what the disk made of the names is told after.
    EXPECT_FALSE(folder.rename("photo.jpg", "Photo.JPG"));
    EXPECT_FALSE(folder.rename("a.txt", "A.txt"));
    EXPECT_FALSE(folder.rename("b.txt", "c.txt"));
    EXPECT_FALSE(folder.rename("c.txt", "C.txt"));
    const std::vector<RenameFolder::NameNotKept> notKept = folder.checkNamesOnDisk();
    setRenameSyscalls(systemRenameSyscalls());
    ASSERT_EQ(notKept.size(), 1U);
    EXPECT_EQ(notKept[0].asked, QByteArray("Photo.JPG"));
    EXPECT_TRUE(notKept[0].error.description.endsWith(u"the disk did not keep the name as it was given"_s));
    EXPECT_EQ(notKept[0].error.nowNamed, QByteArray("photo.jpg"));
    EXPECT_TRUE(folder.checkNamesOnDisk().empty()) << "a name is checked once";
    EXPECT_EQ(tree(dir.path()), (QStringList{u"A.txt = A"_s, u"C.txt = B"_s, u"photo.jpg = P"_s}));
}

} // namespace
