// A rename pass on real images mounted through FUSE while other programs work in the folder:
// an editor saving files the way editors do (a new file renamed over the old name), and a
// careful program creating files under the names the pass is giving (O_CREAT | O_EXCL).
// ntfs-3g answers RENAME_NOREPLACE with EINVAL and keeps links, so renames take the link
// route; exfat-fuse has neither, so renames go over placeholders. Skipped where FUSE or the
// file system's tools are not available.

#include "platform/FileRename.h"
#include "support/DiskImage.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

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

QByteArray oldName(int i)
{
    return QByteArray("file-") + QByteArray::number(i) + ".txt";
}

QByteArray newName(int i)
{
    return QByteArray("renamed-") + QByteArray::number(i) + ".txt";
}

// What the pass and the other programs share: where the pass is, and when they are to stop.
struct Shared {
    std::atomic<int> current;
    std::atomic<bool> stop;
};

// Appends a line to a log, or ends the child.
void logLine(int log, const char *text, int length)
{
    if (::write(log, text, size_t(length)) != length)
        ::_exit(4);
}

// The editor, in a child process: saves the file the pass is at (or the next one) again and
// again, each save with contents of its own, and logs each save as "save index serial".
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
        logLine(log, text, length);
    }
    ::close(log);
    ::_exit(0);
}

// The careful program, in a child process: tries again and again to create the new name of
// an odd row the pass is at (or the next one) with O_EXCL, and logs each file it made as
// "made index".
[[noreturn]] void creator(const QByteArray &folder, const QByteArray &logPath, Shared *shared)
{
    const int log = ::open(logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    char text[64];
    while (!shared->stop.load()) {
        const int i = shared->current.load() | 1;
        if (i >= kFiles)
            continue;
        const QByteArray target = folder + '/' + newName(i);
        const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno != EEXIST)
                ::_exit(2);
            continue;
        }
        const int length = std::snprintf(text, sizeof text, "made %d\n", i);
        const bool written = ::write(fd, text, size_t(length)) == length;
        ::close(fd);
        if (!written)
            ::_exit(3);
        logLine(log, text, length);
    }
    ::close(log);
    ::_exit(0);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> logLines(const QString &path)
{
    QList<QByteArray> lines;
    for (const QByteArray &line : contents(path).split('\n')) {
        if (!line.isEmpty())
            lines.append(line + '\n');
    }
    return lines;
}

pid_t startChild(void (*body)(const QByteArray &, const QByteArray &, Shared *), const QByteArray &folder,
                 const QByteArray &logPath, Shared *shared)
{
    const pid_t child = ::fork();
    if (child == 0)
        body(folder, logPath, shared);
    return child;
}

class FuseRename : public testing::TestWithParam<DiskImage::Kind>
{
};

} // namespace

TEST_P(FuseRename, APassLosesAndReplacesNothingOtherProgramsWrite)
{
    TestDir dir;
    const DiskImage mount(dir, GetParam());
    if (!mount.mounted())
        GTEST_SKIP() << "no such file system through FUSE here: " << mount.why().toStdString();

    void *memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto *shared = new (memory) Shared{};

    int failedRows = 0;
    int saves = 0;
    int made = 0;
    for (int round = 0; round < kFolders; ++round) {
        const QString folderPath = mount.path() + u"/folder-%1"_s.arg(round);
        ASSERT_TRUE(QDir().mkdir(folderPath));
        const QByteArray folder = QFile::encodeName(folderPath);
        for (int i = 0; i < kFiles; ++i) {
            QFile file(QFile::decodeName(folder + '/' + oldName(i)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("original " + QByteArray::number(i) + '\n');
        }
        const QString saveLog = dir.filePath(u"saves-%1.log"_s.arg(round));
        const QString madeLog = dir.filePath(u"made-%1.log"_s.arg(round));
        shared->current = 0;
        shared->stop = false;
        const pid_t children[] = {startChild(editor, folder, QFile::encodeName(saveLog), shared),
                                  startChild(creator, folder, QFile::encodeName(madeLog), shared)};
        for (const pid_t child : children)
            ASSERT_GT(child, 0);

        SysError errors[kFiles];
        {
            RenameFolder pass(folderPath);
            ASSERT_FALSE(bool(pass.openError()));
            for (int i = 0; i < kFiles; ++i) {
                shared->current = i;
                errors[i] = pass.rename(oldName(i), newName(i));
                failedRows += bool(errors[i]);
            }
        }
        shared->stop = true;
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a program failed: " << status;
        }

        QMap<int, QByteArray> lastSave;
        for (const QByteArray &line : logLines(saveLog)) {
            lastSave[line.split(' ').value(1).toInt()] = line;
            ++saves;
        }
        QMap<int, QByteArray> madeFile;
        for (const QByteArray &line : logLines(madeLog)) {
            madeFile[line.split(' ').value(1).toInt()] = line;
            ++made;
        }

        // No contents under two names, no name left empty (a placeholder) or private.
        // A file may be left under a private name only where its row's error says so.
        QSet<QString> leftUnder;
        for (const SysError &error : errors) {
            if (!error.nowNamed.isEmpty())
                leftUnder.insert(QFile::decodeName(error.nowNamed));
        }
        QMap<QByteArray, QString> seen;
        const QStringList names = QDir(folderPath).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : names) {
            const QByteArray text = contents(folderPath + u'/' + name);
            EXPECT_FALSE(seen.contains(text)) << "under two names: " << text.toStdString();
            EXPECT_FALSE(text.isEmpty()) << "left empty: " << name.toStdString();
            seen.insert(text, name);
            const bool known =
                name.startsWith(u"file-") || name.startsWith(u"renamed-") || leftUnder.contains(name);
            EXPECT_TRUE(known) << "left behind: " << name.toStdString();
        }
        for (int i = 0; i < kFiles; ++i) {
            const QString renamed = QFile::decodeName(newName(i));
            const QString old = QFile::decodeName(oldName(i));
            const QByteArray original = "original " + QByteArray::number(i) + '\n';
            const QByteArray own = "save " + QByteArray::number(i) + ' ';
            const auto isOwn = [&](const QByteArray &text) { return text == original || text.startsWith(own); };
            const QByteArray atNew = contents(folderPath + u'/' + renamed);
            const QByteArray atOld = contents(folderPath + u'/' + old);
            const std::string row = std::to_string(i) + ": " + errors[i].description.toStdString();
            // Nothing another program wrote is lost or replaced.
            if (lastSave.contains(i)) {
                EXPECT_TRUE(seen.contains(lastSave[i])) << "save lost: " << lastSave[i].toStdString();
            }
            if (madeFile.contains(i)) {
                EXPECT_EQ(atNew, madeFile[i]) << "a file made under the new name was replaced: " << row;
            }
            if (!errors[i]) {
                // Success means the file is under its new name, with its own contents.
                EXPECT_TRUE(isOwn(atNew)) << renamed.toStdString() << " holds " << atNew.toStdString();
            } else if (errors[i].description.contains(u"another program changed the file")) {
                // An editor's save came between the look at the old name and the rename (the
                // time of one system call): the save went on to the new name.
                EXPECT_TRUE(isOwn(atOld) || isOwn(atNew)) << row;
            } else {
                // A failed row keeps its file under the old name (or the one its error gives),
                // and gives the new one to nobody but the program that made it.
                const QByteArray kept = errors[i].nowNamed.isEmpty()
                    ? atOld
                    : contents(folderPath + u'/' + QFile::decodeName(errors[i].nowNamed));
                EXPECT_TRUE(isOwn(kept)) << "failed row lost " << row;
                EXPECT_TRUE(!names.contains(renamed) || madeFile.contains(i)) << "failed row left " << row;
            }
            // The original is gone only when a save replaced it under the old name.
            if (!seen.contains(original)) {
                EXPECT_TRUE(lastSave.contains(i)) << "original lost: " << i;
            }
        }
    }
    ::munmap(memory, sizeof(Shared));
    std::printf("%d rows, %d failed while %d saves and %d new files were made\n", kFolders * kFiles, failedRows,
                saves, made);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, FuseRename, testing::Values(DiskImage::Kind::Ntfs, DiskImage::Kind::ExFat),
                         [](const testing::TestParamInfo<DiskImage::Kind> &info) {
                             return info.param == DiskImage::Kind::Ntfs ? std::string("Ntfs") : std::string("ExFat");
                         });
