// A rename pass on a real NTFS image mounted through FUSE (ntfs-3g answers RENAME_NOREPLACE
// with EINVAL, so every rename takes the link route) while another program keeps saving files
// in the folder the way editors do. Skipped where FUSE or the NTFS tools are not available.

#include "platform/FileRename.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tolvane;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 300;
constexpr int kFolders = 3;

QString findTool(const QString &name)
{
    return QStandardPaths::findExecutable(name, {u"/usr/sbin"_s, u"/sbin"_s, u"/usr/bin"_s, u"/bin"_s});
}

// Runs a tool; its output when it fails, empty when it succeeds.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return program + u" did not finish"_s;
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return program + u" failed: "_s + (output.isEmpty() ? u"exit code %1"_s.arg(process.exitCode()) : output);
}

// An NTFS image mounted through ntfs-3g for the life of the object.
class NtfsMount
{
public:
    explicit NtfsMount(const TestDir &dir) : m_mountPoint(dir.filePath(u"mnt"_s))
    {
        const QString mkntfs = findTool(u"mkntfs"_s);
        const QString ntfs3g = findTool(u"ntfs-3g"_s);
        if (mkntfs.isEmpty() || ntfs3g.isEmpty()) {
            m_why = u"mkntfs or ntfs-3g is not installed (Debian package ntfs-3g)"_s;
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_why = u"/dev/fuse cannot be opened: "_s + QString::fromUtf8(std::strerror(errno));
            return;
        }
        const QString image = dir.filePath(u"ntfs.img"_s);
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(64 * 1024 * 1024)) {
            m_why = u"cannot make the image file"_s;
            return;
        }
        file.close();
        dir.createFolder(u"mnt"_s);
        m_why = run(mkntfs, {u"-F"_s, u"-f"_s, u"-q"_s, image});
        if (m_why.isEmpty())
            m_why = run(ntfs3g, {image, m_mountPoint});
        m_mounted = m_why.isEmpty();
    }
    ~NtfsMount()
    {
        if (!m_mounted)
            return;
        // umount as root; fusermount for a user who mounted it.
        if (!run(u"umount"_s, {m_mountPoint}).isEmpty()) {
            const QString fusermount = findTool(u"fusermount3"_s);
            run(fusermount.isEmpty() ? u"fusermount"_s : fusermount, {u"-u"_s, m_mountPoint});
        }
    }
    NtfsMount(const NtfsMount &) = delete;
    NtfsMount &operator=(const NtfsMount &) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_mountPoint; }

private:
    QString m_mountPoint;
    QString m_why;
    bool m_mounted = false;
};

QByteArray oldName(int i)
{
    return QByteArray("file-") + QByteArray::number(i) + ".txt";
}

QByteArray newName(int i)
{
    return QByteArray("renamed-") + QByteArray::number(i) + ".txt";
}

// What the pass and the editor share: where the pass is, and when the editor is to stop.
struct Shared {
    std::atomic<int> current;
    std::atomic<bool> stop;
};

// The other program, in a child process: saves the file the pass is at (or the next one) again
// and again, each save with contents of its own, and logs each save as "index serial".
[[noreturn]] void editor(const QByteArray &folder, const QByteArray &logPath, Shared *shared)
{
    const int log = ::open(logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    unsigned serial = 0;
    char text[64];
    while (!shared->stop.load()) {
        const int i = shared->current.load() + int(serial % 3);
        if (i >= kFiles)
            continue;
        ++serial;
        const QByteArray swap = folder + "/.editor.swp";
        const QByteArray target = folder + '/' + oldName(i);
        const int length = std::snprintf(text, sizeof text, "save %d %u\n", i, serial);
        const int fd = ::open(swap.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            ::_exit(2);
        const bool written = ::write(fd, text, size_t(length)) == length;
        ::close(fd);
        if (!written || ::rename(swap.constData(), target.constData()) != 0)
            ::_exit(3);
        if (::write(log, text, size_t(length)) != length)
            ::_exit(4);
    }
    ::close(log);
    ::_exit(0);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(NtfsRename, APassLosesNoFileThatAnotherProgramSaves)
{
    TestDir dir;
    const NtfsMount mount(dir);
    if (!mount.mounted())
        GTEST_SKIP() << "no NTFS through FUSE here: " << mount.why().toStdString();

    void *memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto *shared = new (memory) Shared{};

    int failedRows = 0;
    int saves = 0;
    for (int round = 0; round < kFolders; ++round) {
        const QString folderPath = mount.path() + u"/folder-%1"_s.arg(round);
        ASSERT_TRUE(QDir().mkdir(folderPath));
        const QByteArray folder = QFile::encodeName(folderPath);
        for (int i = 0; i < kFiles; ++i) {
            QFile file(QFile::decodeName(folder + '/' + oldName(i)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("original " + QByteArray::number(i) + '\n');
        }
        const QByteArray logPath = QFile::encodeName(dir.filePath(u"saves-%1.log"_s.arg(round)));
        shared->current = 0;
        shared->stop = false;

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            editor(folder, logPath, shared);

        bool failed[kFiles] = {};
        {
            RenameFolder pass(folderPath);
            ASSERT_FALSE(bool(pass.openError()));
            for (int i = 0; i < kFiles; ++i) {
                shared->current = i;
                failed[i] = bool(pass.rename(oldName(i), newName(i)));
                failedRows += failed[i];
            }
        }
        shared->stop = true;
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the editor failed: " << status;

        // The last save of each file must still be somewhere, and every name must hold the
        // original or a save of that same file; no content may be under two names.
        QMap<int, QByteArray> lastSave;
        for (const QByteArray &line : contents(QFile::decodeName(logPath)).split('\n')) {
            if (!line.isEmpty()) {
                lastSave[line.split(' ').value(1).toInt()] = line + '\n';
                ++saves;
            }
        }
        QMap<QByteArray, QString> seen;
        const QStringList names = QDir(folderPath).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : names) {
            const QByteArray text = contents(folderPath + u'/' + name);
            EXPECT_FALSE(seen.contains(text)) << "under two names: " << text.toStdString();
            seen.insert(text, name);
            const bool known = name.startsWith(u"file-") || name.startsWith(u"renamed-");
            EXPECT_TRUE(known) << "left behind: " << name.toStdString();
        }
        for (int i = 0; i < kFiles; ++i) {
            const QString renamed = QFile::decodeName(newName(i));
            const QString old = QFile::decodeName(oldName(i));
            const QByteArray original = "original " + QByteArray::number(i) + '\n';
            const QByteArray own = "save " + QByteArray::number(i) + ' ';
            if (lastSave.contains(i)) {
                EXPECT_TRUE(seen.contains(lastSave[i])) << "save lost: " << lastSave[i].toStdString();
            }
            // Success means the file is under its new name with its own contents.
            if (!failed[i]) {
                const QByteArray text = contents(folderPath + u'/' + renamed);
                EXPECT_TRUE(text == original || text.startsWith(own))
                    << renamed.toStdString() << " holds " << text.toStdString();
            } else {
                EXPECT_FALSE(names.contains(renamed)) << "failed row left " << renamed.toStdString();
                EXPECT_TRUE(names.contains(old)) << "failed row lost " << old.toStdString();
            }
            // The original is gone only when a save replaced it under the old name.
            if (!seen.contains(original)) {
                EXPECT_TRUE(lastSave.contains(i)) << "original lost: " << i;
            }
        }
    }
    ::munmap(memory, sizeof(Shared));
    std::printf("%d rows, %d failed while %d saves were made\n", kFolders * kFiles, failedRows, saves);
}
