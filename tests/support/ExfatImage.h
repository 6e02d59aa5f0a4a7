#pragma once

#include <QString>

class TestDir;

// An exFAT file system of its own for a test, as camera cards and USB sticks mount: an image
// file in a test folder, attached to a loop device and mounted through exfat-fuse at a folder
// beside it for the life of the object. Where that cannot be done here (not root, no loop
// device, no /dev/fuse, exfatprogs or exfat-fuse missing) mounted() is false and why() says
// why, for the test to skip with.
class ExfatImage
{
public:
    explicit ExfatImage(const TestDir &dir, int megabytes = 32);
    ~ExfatImage();
    ExfatImage(const ExfatImage &) = delete;
    ExfatImage &operator=(const ExfatImage &) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // The folder the file system is mounted at, no trailing "/".
    QString path() const { return m_mountPoint; }

private:
    QString m_image;
    QString m_mountPoint;
    QString m_loop;
    QString m_why;
    bool m_mounted = false;
};
