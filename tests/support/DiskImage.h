#pragma once

#include <QString>

class TestDir;

// A file system of its own for a test: an image file in a test folder, made with the file
// system's tools and mounted at a folder beside it for the life of the object (ext4 through
// a loop device, NTFS through FUSE, exFAT through FUSE on a loop device). Where that cannot be done here (not root, no
// loop devices, no /dev/fuse, tools missing) mounted() is false and why() says why, for the
// test to skip with. The Debian packages: e2fsprogs, exfatprogs and exfat-fuse, ntfs-3g.
class DiskImage
{
public:
    enum class Kind {
        Ext4,            // 256-byte inodes: files and folders keep their birth time
        Ext4SmallInodes, // 128-byte inodes: no birth time, an inode generation only
        ExFat,           // exfat-fuse: no RENAME_NOREPLACE, no hard links, names ignore case
        Ntfs,            // ntfs-3g: no RENAME_NOREPLACE, hard links
    };

    DiskImage(const TestDir &dir, Kind kind, int megabytes = 64);
    ~DiskImage();
    DiskImage(const DiskImage &) = delete;
    DiskImage &operator=(const DiskImage &) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // The folder the file system is mounted at, no trailing "/".
    QString path() const { return m_mountPoint; }

    // Unmounts the file system, and mounts the same image again at the same place (what a
    // user does who pulls a stick out and plugs it in again). false, with why(), on failure.
    bool unmount();
    bool mount();

private:
    void detachLoopDevice();

    Kind m_kind;
    QString m_image;
    QString m_loopDevice; // exFAT mounted by root
    QString m_mountPoint;
    QString m_why;
    bool m_mounted = false;
};
