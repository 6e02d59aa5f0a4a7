/*
 * Builds a file system of its own in a test folder: the constructor checks for tools, /dev/fuse or
 * root, makes a sparse-sized image file, formats it with the kind's mkfs tool, then mounts it.
 * ext4 kinds mount with mount -o loop, exFAT through mount.exfat-fuse (on a loop device when run
 * by root), NTFS through ntfs-3g. m_why holds the text of the first step that failed and is empty
 * on success, m_mounted follows it, and a loop device is detached whenever a mount fails or an
 * unmount succeeds. mount() and unmount() may be called again and again; the destructor unmounts.
 */
#include "DiskImage.h"

#include "TestDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString findTool(const QString &name)
{
    // With folders given, only these are searched, so sbin tools are found even when they are not
    // on a user's PATH.
    return QStandardPaths::findExecutable(name, {u"/usr/sbin"_s, u"/sbin"_s, u"/usr/bin"_s, u"/bin"_s});
}

// Runs a tool; its output when it fails, empty when it succeeds.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Merged so readAll below gets the error text whichever stream the tool writes it to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return program + u" did not finish"_s;
    }
    // A crash counts as failure even when its exit code reads 0.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // Falls back to the exit code when the tool printed nothing.
    return program + u" failed: "_s + (output.isEmpty() ? u"exit code %1"_s.arg(process.exitCode()) : output);
}

bool isFuse(DiskImage::Kind kind)
{
    // These two kinds mount through a FUSE daemon; the ext4 kinds mount a loop device in the
    // kernel.
    return kind == DiskImage::Kind::ExFat || kind == DiskImage::Kind::Ntfs;
}

// Whether a process holds the file open: a FUSE daemon goes on writing its image for a moment
// after the unmount has returned.
bool heldOpen(const QString &path)
{
    // Canonical, because the links under /proc/<pid>/fd point to resolved absolute paths.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QDir proc(u"/proc"_s);
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only numeric entries under /proc are processes; a process whose fd folder cannot be read
        // lists nothing and is passed over.
        if (!pid.front().isDigit())
            continue;
        const QDir fds(u"/proc/"_s + pid + u"/fd"_s);
        for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            if (fd.symLinkTarget() == canonical)
                return true;
        }
    }
    return false;
}

} // namespace

DiskImage::DiskImage(const TestDir &dir, Kind kind, int megabytes)
    : m_kind(kind), m_image(dir.filePath(u"disk.img"_s)), m_mountPoint(dir.filePath(u"mnt"_s))
{
    struct Tools {
        const char *make;
        const char *package;
    };
    // Both ext4 kinds fall to the last branch and share mkfs.ext4.
    const Tools tools = kind == Kind::ExFat ? Tools{"mkfs.exfat", "exfatprogs"}
        : kind == Kind::Ntfs                ? Tools{"mkntfs", "ntfs-3g"}
                                            : Tools{"mkfs.ext4", "e2fsprogs"};
    const QString make = findTool(QString::fromLatin1(tools.make));
    if (make.isEmpty()) {
        m_why = QString::fromLatin1(tools.make) + u" is not installed (Debian package "_s
            + QString::fromLatin1(tools.package) + u')';
        return;
    }
    if (isFuse(kind) && ::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_why = u"/dev/fuse cannot be opened: "_s + QString::fromUtf8(std::strerror(errno));
        return;
    }
    // Only the ext4 kinds reach here: mount -o loop needs root.
    if (!isFuse(kind) && ::geteuid() != 0) {
        m_why = u"a loop device can be mounted by root only"_s;
        return;
    }
    QFile file(m_image);
    // The widening to qint64 comes before the multiply: 64 gives 67108864 bytes, and 2048 would
    // overflow an int.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(megabytes) * 1024 * 1024)) {
        m_why = u"cannot make the image file"_s;
        return;
    }
    file.close();
    dir.createFolder(u"mnt"_s);
    switch (kind) {
    case Kind::Ext4:
    case Kind::Ext4SmallInodes:
        // -I sets the inode size, 256 or 128 bytes by kind; -F lets mke2fs format a plain file, -q
        // keeps it quiet.
        m_why = run(make, {u"-q"_s, u"-F"_s, u"-I"_s, kind == Kind::Ext4 ? u"256"_s : u"128"_s, m_image});
        break;
    case Kind::ExFat:
        m_why = run(make, {m_image});
        break;
    case Kind::Ntfs:
        // -F formats a file that is no block device, -f skips zeroing the volume, -q keeps it
        // quiet.
        m_why = run(make, {u"-F"_s, u"-f"_s, u"-q"_s, m_image});
        break;
    }
    // Mounts only when the image was made; otherwise mounted() stays false and why() tells the
    // step that failed.
    if (m_why.isEmpty())
        mount();
}

DiskImage::~DiskImage()
{
    unmount();
}

bool DiskImage::mount()
{
    // A second mount is a no-op that leaves why() as it is.
    if (m_mounted)
        return true;
    // Waits up to 500 times 10 ms, 5 s in all, for the daemon of an earlier mount to let go of the
    // image, then goes on anyway.
    for (int wait = 0; isFuse(m_kind) && wait < 500 && heldOpen(m_image); ++wait)
        ::usleep(10000);
    switch (m_kind) {
    case Kind::Ext4:
    case Kind::Ext4SmallInodes:
        m_why = run(u"mount"_s, {u"-o"_s, u"loop"_s, m_image, m_mountPoint});
        break;
    case Kind::ExFat: {
        const QString exfat = findTool(u"mount.exfat-fuse"_s);
        if (exfat.isEmpty()) {
            m_why = u"mount.exfat-fuse is not installed (Debian package exfat-fuse)"_s;
            break;
        }
        // Run by root, exfat-fuse mounts a block device only: the image goes on a loop device.
        QString device = m_image;
        if (::geteuid() == 0) {
            QProcess losetup;
            losetup.start(u"losetup"_s, {u"--find"_s, u"--show"_s, m_image});
            losetup.waitForFinished(60000);
            m_loopDevice = QString::fromLocal8Bit(losetup.readAllStandardOutput()).trimmed();
            // The device name is cleared on failure so that no detach is tried for a device never
            // set up.
            if (losetup.exitCode() != 0 || m_loopDevice.isEmpty()) {
                m_why = u"losetup failed: "_s + QString::fromLocal8Bit(losetup.readAllStandardError()).trimmed();
                m_loopDevice.clear();
                break;
            }
            device = m_loopDevice;
        }
        m_why = run(exfat, {device, m_mountPoint});
        break;
    }
    case Kind::Ntfs: {
        const QString ntfs3g = findTool(u"ntfs-3g"_s);
        m_why = ntfs3g.isEmpty() ? u"ntfs-3g is not installed (Debian package ntfs-3g)"_s
                                 : run(ntfs3g, {m_image, m_mountPoint});
        break;
    }
    }
    // Detaching here frees the loop device this call set up when the mount itself failed.
    m_mounted = m_why.isEmpty();
    if (!m_mounted)
        detachLoopDevice();
    return m_mounted;
}

void DiskImage::detachLoopDevice()
{
    // The detach result is ignored, and the name is cleared either way.
    if (!m_loopDevice.isEmpty())
        run(u"losetup"_s, {u"-d"_s, m_loopDevice});
    m_loopDevice.clear();
}

bool DiskImage::unmount()
{
    if (!m_mounted)
        return true;
    // umount as root; fusermount for a user who mounted through FUSE.
    m_why = run(u"umount"_s, {m_mountPoint});
    // For FUSE kinds a failed umount is retried with fusermount3, or with plain fusermount looked
    // up by the shell's PATH when fusermount3 is not found.
    if (!m_why.isEmpty() && isFuse(m_kind)) {
        const QString fusermount = findTool(u"fusermount3"_s);
        m_why = run(fusermount.isEmpty() ? u"fusermount"_s : fusermount, {u"-u"_s, m_mountPoint});
    }
    // When every attempt fails, the image counts as still mounted, so a later unmount tries again
    // and the loop device stays.
    m_mounted = !m_why.isEmpty();
    if (!m_mounted)
        detachLoopDevice();
    return !m_mounted;
}
