// A folder removed and made again at the same path while its listing is on screen: on ext4
// the new folder gets the very inode number of the old one, so device and inode alone would
// take it for the listed folder. Its birth time (or, with 128-byte inodes, its generation)
// tells them apart, and the pass renames nothing in it. Skipped where a loop device cannot be
// mounted.

#include "platform/FileRename.h"
#include "platform/FolderListing.h"
#include "platform/FolderStamp.h"
#include "rename/RenamePass.h"
#include "support/DiskImage.h"
#include "support/FolderTree.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace tolvane;
using namespace Qt::StringLiterals;

namespace {

class ReplacedFolder : public testing::TestWithParam<DiskImage::Kind>
{
};

void makeFiles(const QString &folder, const QList<QByteArray> &names, const QByteArray &tag)
{
    for (const QByteArray &name : names) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tag + ' ' + name);
    }
}

unsigned long long inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

TEST_P(ReplacedFolder, APassRenamesNothingInAFolderMadeAgainWithTheListedInodeNumber)
{
    TestDir dir;
    const DiskImage disk(dir, GetParam(), 16);
    if (!disk.mounted())
        GTEST_SKIP() << "no ext4 image mounted here: " << disk.why().toStdString();

    const QString work = disk.path() + u"/work"_s;
    ASSERT_TRUE(QDir().mkdir(work));
    makeFiles(work, {"a.txt", "b.txt", "c.txt"}, "old");
    const FolderListing listed = listFolder(work);
    ASSERT_FALSE(bool(listed.error));
    // What tells the folder apart is known, the one or the other.
    EXPECT_EQ(listed.identity.bornKnown, GetParam() == DiskImage::Kind::Ext4);
    EXPECT_EQ(listed.identity.generationKnown, GetParam() == DiskImage::Kind::Ext4SmallInodes);

    // Another program: rm -rf work; mkdir work; and files in it that share listed names.
    const unsigned long long listedInode = inodeOf(work);
    const std::optional<FolderStamp> stampBefore = folderStamp(work);
    ASSERT_TRUE(QDir(work).removeRecursively());
    ASSERT_TRUE(QDir().mkdir(work));
    if (inodeOf(work) != listedInode)
        GTEST_SKIP() << "this ext4 gave the new folder another inode number";
    makeFiles(work, {"a.txt", "c.txt", "d.txt"}, "new");
    const QStringList before = tree(disk.path());
    // The folder cache tells it apart too, by its birth time where there is one.
    ASSERT_TRUE(stampBefore && folderStamp(work));
    EXPECT_EQ(folderStamp(work)->inode, stampBefore->inode);
    EXPECT_EQ(folderStamp(work)->born != stampBefore->born, GetParam() == DiskImage::Kind::Ext4);

    RenameFolder folder(work, listed.identity);
    EXPECT_EQ(folder.openError().number, ErrorNumber::PathNotFound);
    QList<int> failed;
    const QList<QByteArray> rows{"a.txt", "b.txt", "c.txt"};
    renamePass(
        int(rows.size()),
        [&](int i) { return RenameRow{QString::fromLatin1(rows.at(i)), rows.at(i), u"renamed "_s + QString::number(i)}; },
        [&](const QByteArray &from, const QByteArray &to) { return folder.rename(from, to); },
        {[&](int i, const SysError &error) {
             EXPECT_EQ(error.number, ErrorNumber::PathNotFound);
             failed.append(i);
             return true;
         },
         {}});
    EXPECT_EQ(failed, (QList<int>{0, 1, 2}));
    EXPECT_EQ(tree(disk.path()), before);

    // The folder as it is now, listed again, is renamed in.
    const FolderListing again = listFolder(work);
    EXPECT_FALSE(bool(RenameFolder(work, again.identity).rename("d.txt", "e.txt")));
}

INSTANTIATE_TEST_SUITE_P(Ext4, ReplacedFolder,
                         testing::Values(DiskImage::Kind::Ext4, DiskImage::Kind::Ext4SmallInodes),
                         [](const testing::TestParamInfo<DiskImage::Kind> &info) {
                             return info.param == DiskImage::Kind::Ext4 ? std::string("BirthTime")
                                                                         : std::string("Generation");
                         });
