/*
 * Tests that the volume provider turns a mount table into the list of places a user picks from:
 * the home folder first as "Home", then mounts named by their by-label link where the device has
 * one, or else by the last part of the mount path. FakeSystem builds a small device tree and
 * writes a mount table inside a test folder, so the first two tests read nothing from the real
 * system. The last test reads this machine's own tables and checks only what holds for any system.
 */
#include "platform/SystemVolumeProvider.h"

#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace tolvane;

namespace {

// A stand-in for /dev: device files, a device-mapper link, and udev's by-label links.
class FakeSystem
{
public:
    // The device nodes are plain files and every link is relative, as udev makes them, so
    // following a link from its own folder lands on a file under the fake dev.
    FakeSystem()
    {
        dir.createFolder(QStringLiteral("dev/mapper"));
        dir.createFolder(QStringLiteral("dev/disk/by-label"));
        dir.createFiles({QStringLiteral("dev/vda"), QStringLiteral("dev/sdb1"),
                         QStringLiteral("dev/sda5"), QStringLiteral("dev/sda6"),
                         QStringLiteral("dev/dm-0")});
        // The mount at /mnt/secret names mapper/vault, yet it is expected as "Vault", so the
        // provider must follow the mapper link to dm-0 before it looks for a label.
        dir.createLink("../dm-0", "dev/mapper/vault");
        dir.createLink("../../vda", "dev/disk/by-label/ROOTFS");
        // The backslash is kept in the link name, so the label holds an escape for a space, and
        // the expected name "Holiday Photos" shows that the provider decodes it.
        dir.createLink("../../sdb1", "dev/disk/by-label/Holiday\\x20Photos");
        dir.createLink("../../sda5", "dev/disk/by-label/OLD");
        dir.createLink("../../sda6", "dev/disk/by-label/DATA2");
        dir.createLink("../../dm-0", "dev/disk/by-label/Vault");
    }

    QString dev(const QString &name) const { return dir.filePath(QStringLiteral("dev/") + name); }

    SystemVolumeProvider provider(const QByteArray &mountInfo) const
    {
        // Truncate lets one fake serve several tables in turn, each written over the last.
        QFile file(dir.filePath(QStringLiteral("mountinfo")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(mountInfo);
        file.close();
        return SystemVolumeProvider(file.fileName(),
                                    dir.filePath(QStringLiteral("dev/disk/by-label")),
                                    QStringLiteral("/home/ann"));
    }

    TestDir dir;
};

} // namespace

TEST(SystemVolumeProvider, ReadsUserMountsWithLabels)
{
    FakeSystem fake;
    // Only device paths under this prefix can find a label, so mounts of /dev/sda4 or /dev/sdc1
    // fall back to their last path part, as "home" and "STICK" do below.
    const QByteArray d = QFile::encodeName(fake.dir.path()) + "/dev/";
    const QByteArray mountInfo =
        "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
        "28 1 254:0 / / rw,relatime - ext4 " + d + "vda rw\n"
        "30 28 0:40 / /run/user/1000 rw - tmpfs tmpfs rw\n"
        "31 28 8:1 / /boot/efi rw - vfat /dev/sda1 rw\n"
        "32 28 8:4 / /home rw,relatime shared:1 - ext4 /dev/sda4 rw\n"
        "33 32 8:4 /ann /home/ann rw - ext4 /dev/sda4 rw\n"
        "34 28 8:17 / /media/ann/My\\040Disk rw,nosuid shared:5 master:1 - vfat " + d + "sdb1 rw\n"
        "35 28 8:5 / /mnt/data rw - ext4 " + d + "sda5 rw\n"
        "36 28 8:6 / /mnt/data rw - xfs " + d + "sda6 rw\n"
        "37 28 253:0 / /mnt/secret rw - ext4 " + d + "mapper/vault rw\n"
        "38 28 8:33 / /run/media/ann/STICK rw - exfat /dev/sdc1 rw\n"
        "39 28 0:50 / /var/lib/docker/overlay rw - ext4 /dev/sda4 rw\n"
        "40 28 7:0 / /mnt/iso rw - squashfs /dev/loop0 ro\n"
        "41 28 0:51 / /srv/share rw - fuse.sshfs host:/share rw\n"
        "42 30 0:52 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
        "43 28 0:53 / /run/lock rw - ext4 /dev/sda4 rw\n"
        "44 28 0:54 / /snap/core/1 ro - ext4 /dev/sda4 ro\n"
        "this line is not a mount\n";

    // The table names /mnt/data twice, yet it appears once, with the label of the later device.
    // /proc, tmpfs, vfat at /boot/efi, squashfs, gvfs, /run/lock, /snap and the docker path are
    // all absent, and so is the line that is not a mount.
    const QList<Volume> expected = {
        {QStringLiteral("/home/ann"), QStringLiteral("Home")},
        {QStringLiteral("/"), QStringLiteral("ROOTFS")},
        {QStringLiteral("/home"), QStringLiteral("home")},
        {QStringLiteral("/media/ann/My Disk"), QStringLiteral("Holiday Photos")},
        {QStringLiteral("/mnt/data"), QStringLiteral("DATA2")}, // the later mount hides sda5
        {QStringLiteral("/mnt/secret"), QStringLiteral("Vault")},
        {QStringLiteral("/run/media/ann/STICK"), QStringLiteral("STICK")},
        {QStringLiteral("/srv/share"), QStringLiteral("share")},
    };
    EXPECT_EQ(fake.provider(mountInfo).volumes(), expected);
}

TEST(SystemVolumeProvider, WithoutLabelsOrMountTable)
{
    FakeSystem fake;
    const QList<Volume> bare = {
        {QStringLiteral("/home/ann"), QStringLiteral("Home")},
        {QStringLiteral("/"), QStringLiteral("File System")},
    };
    // "/" from a device without a label; no mount table at all.
    EXPECT_EQ(fake.provider("28 1 8:1 / / rw - ext4 /dev/nolabel rw\n").volumes(), bare);
    // A mount table that cannot be read still gives the home place and "/".
    EXPECT_EQ(SystemVolumeProvider(fake.dir.filePath(QStringLiteral("missing")),
                                   fake.dir.filePath(QStringLiteral("missing")),
                                   QStringLiteral("/home/ann"))
                  .volumes(),
              bare);
}

TEST(SystemVolumeProvider, ReadsThisSystem)
{
    const QList<Volume> volumes = SystemVolumeProvider().volumes();
    ASSERT_GE(volumes.size(), 2);
    EXPECT_EQ(volumes.at(0), (Volume{QDir::homePath(), QStringLiteral("Home")}));
    EXPECT_EQ(volumes.at(1).root, u"/");
    for (const Volume &volume : volumes) {
        EXPECT_FALSE(volume.name.isEmpty()) << volume.root.toStdString();
        EXPECT_TRUE(volume.root.startsWith(u'/')) << volume.root.toStdString();
        EXPECT_FALSE(volume.root.startsWith(u"/proc")) << volume.root.toStdString();
    }
}
