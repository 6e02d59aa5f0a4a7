#include "ExfatImage.h"

#include "TestDir.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString findTool(const QString &name)
{
    return QStandardPaths::findExecutable(name, {u"/usr/sbin"_s, u"/sbin"_s, u"/usr/bin"_s, u"/bin"_s});
}

// Runs a tool; its standard output in *output. Empty when it succeeds, else why it failed.
QString run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return program + u" did not finish"_s;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return program + u" failed: "_s + (errors.isEmpty() ? u"exit code %1"_s.arg(process.exitCode()) : errors);
}

} // namespace

ExfatImage::ExfatImage(const TestDir &dir, int megabytes)
    : m_image(dir.filePath(u"exfat.img"_s)), m_mountPoint(dir.filePath(u"card"_s))
{
    const QString make = findTool(u"mkfs.exfat"_s);
    const QString mount = findTool(u"mount.exfat-fuse"_s);
    const QString losetup = findTool(u"losetup"_s);
    if (make.isEmpty() || mount.isEmpty() || losetup.isEmpty()) {
        m_why = u"mkfs.exfat, mount.exfat-fuse or losetup is not installed (Debian packages exfatprogs, "
                u"exfat-fuse, mount)"_s;
        return;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_why = u"/dev/fuse cannot be opened: "_s + QString::fromUtf8(std::strerror(errno));
        return;
    }
    // exfat-fuse mounts a block device only (as "fuseblk"), and a loop device takes root.
    if (::geteuid() != 0) {
        m_why = u"a loop device can be set up by root only"_s;
        return;
    }
    QFile file(m_image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(megabytes) * 1024 * 1024)) {
        m_why = u"cannot make the image file"_s;
        return;
    }
    file.close();
    dir.createFolder(u"card"_s);
    m_why = run(make, {m_image});
    if (m_why.isEmpty())
        m_why = run(losetup, {u"--find"_s, u"--show"_s, m_image}, &m_loop);
    if (m_why.isEmpty())
        m_why = run(mount, {m_loop, m_mountPoint});
    m_mounted = m_why.isEmpty();
}

ExfatImage::~ExfatImage()
{
    if (m_mounted && !run(u"umount"_s, {m_mountPoint}).isEmpty())
        run(u"fusermount"_s, {u"-u"_s, m_mountPoint});
    if (!m_loop.isEmpty()) {
        // The FUSE daemon may hold the device for a moment after the unmount returned: the
        // detach is lazy, done once the last user lets go.
        run(findTool(u"losetup"_s), {u"--detach"_s, m_loop});
    }
}
