// Times the Rename files command on a FUSE mount (ntfs-3g, exfat-fuse), where every system
// call is a round trip to the file system's own process: 3,000 files, each gaining a leading
// "x", every side on a fresh folder, from the click (confirmation answered at once) to its
// return, the reload of the folder included, with the journal of renames and without it
// (the benchmarks' own switch). Rounds of four sides taking turns at going first, against two
// bare loops on the same mount:
//   - the calls that renaming without ever replacing a file cannot do without there: where
//     links keep a file's identity ("links", ntfs-3g), renameat to a private name + linkat to
//     the new name + unlinkat of the private name; where they do not ("placeholders",
//     exfat-fuse), openat(O_CREAT | O_EXCL) of the new name + close + renameat over it;
//   - fstatat (is the new name free?) + renameat, which may replace a file made in between.
// The folders are made under TOLVANE_BENCH_DIR, which scripts/bench points at the mount; the
// journal goes in a folder of the benchmark's own on the local disk, never in the user's own.
// With TOLVANE_BENCH_FUSE_PID, the process of the FUSE file system, the time this process and
// that one spent on the processors is given too: every call is a round trip between the two,
// so on a machine busy with other work that time is close to what the wall-clock time would
// be on an idle one, where the wall-clock time itself mostly measures waiting for a turn.
// Usage: bench_rename_fuse links|placeholders [rounds] (default 11).
#include "BenchPlace.h"
#include "BenchTiming.h"

#include "main_window/FileList.h"
#include "main_window/FolderChooser.h"
#include "main_window/frmMain.h"
#include "platform/RenameJournal.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace tolvane;

namespace {

constexpr int kFiles = 3000;

// The files' names, and the names they are given: each with a leading "x".
struct Names {
    std::vector<std::string> old;
    std::vector<std::string> renamed;
};

Names trackNames()
{
    Names names;
    for (int i = 1; i <= kFiles; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "track %05d - artist.mp3", i);
        names.old.emplace_back(name);
        names.renamed.emplace_back(std::string("x") + name);
    }
    return names;
}

// Nanoseconds the threads of process pid (0: this one) have run, from the scheduler.
double cpuNs(long pid)
{
    const QString tasks = pid ? QStringLiteral("/proc/%1/task").arg(pid) : QStringLiteral("/proc/self/task");
    double total = 0.0;
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + u'/' + task + QStringLiteral("/schedstat"));
        if (file.open(QIODevice::ReadOnly))
            total += file.readAll().split(' ').value(0).toDouble();
    }
    return total;
}

int countRenamed(const QString &path)
{
    int renamed = 0;
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return 0;
    while (const dirent *entry = ::readdir(dir))
        renamed += entry->d_name[0] == 'x';
    ::closedir(dir);
    return renamed;
}

} // namespace

int main(int argc, char **argv)
{
    drawOffscreenUnlessTold();
    const QTemporaryDir state(QDir::tempPath() + QStringLiteral("/tolvane-bench-state-XXXXXX"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    QApplication app(argc, argv);
    const bool links = argc > 1 && std::strcmp(argv[1], "links") == 0;
    if (argc < 2 || (!links && std::strcmp(argv[1], "placeholders") != 0)) {
        std::printf("usage: bench_rename_fuse links|placeholders [rounds]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
    const BenchPlace place(qEnvironmentVariable("TOLVANE_BENCH_DIR", QDir::tempPath())
                           + QStringLiteral("/tolvane-bench-XXXXXX"));
    const Names all = trackNames();
    const std::vector<std::string> &names = all.old;
    const std::vector<std::string> &targets = all.renamed;
    frmMain window;

    int made = 0;
    QString folder;
    bool clean = true;
    // A fresh folder for the next side, the last one checked and removed.
    const auto prepare = [&] {
        window.Dir1->setPath(place.path());
        if (!folder.isEmpty()) {
            clean = clean && countRenamed(folder) == kFiles;
            QDir(folder).removeRecursively();
        }
        folder = place.path() + QStringLiteral("/f%1").arg(made++);
        QDir().mkpath(folder);
        const QByteArray base = QFile::encodeName(folder) + '/';
        for (const std::string &name : names)
            createEmptyFile(base + name.c_str(), O_EXCL);
        ::sync();
    };
    const auto own = [&](bool journal) {
        window.Dir1->setPath(folder);
        for (int i = 0; i < kFiles; ++i)
            window.NewNames[size_t(i)] = QLatin1Char('x') + window.File1->List(i);
        window.RefreshList();
        takeShownMessages();
        queueMessageAnswer(MessageAnswer::Ok);
        setJournalOffForBenchmarks(!journal);
        const double ms = timeMs([&] { window.cmdRename->click(); });
        setJournalOffForBenchmarks(false);
        return ms;
    };
    const auto route = [&] {
        return timeMs([&] {
            const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            for (size_t i = 0; i < names.size(); ++i) {
                if (links) {
                    ::renameat(fd, names[i].c_str(), fd, ".private");
                    ::linkat(fd, ".private", fd, targets[i].c_str(), 0);
                    ::unlinkat(fd, ".private", 0);
                } else {
                    ::close(::openat(fd, targets[i].c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
                    ::renameat(fd, names[i].c_str(), fd, targets[i].c_str());
                }
            }
            ::close(fd);
        });
    };
    const auto bare = [&] {
        return timeMs([&] {
            const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat st {};
            for (size_t i = 0; i < names.size(); ++i) {
                if (::fstatat(fd, targets[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                    ::renameat(fd, names[i].c_str(), fd, targets[i].c_str());
            }
            ::close(fd);
        });
    };

    const long fusePid = qEnvironmentVariableIntValue("TOLVANE_BENCH_FUSE_PID");
    std::printf("%d files in %s, %d rounds of four sides taking turns at going first\n\n", kFiles,
                qPrintable(place.path()), rounds);
    printPairedHeader();
    Paired againstRoute;
    Paired againstBare;
    Paired withoutJournal;
    Paired journalCost;
    Paired cpuAgainstRoute;
    Paired cpuAgainstBare;
    Paired cpuWithoutJournal;
    for (int round = 0; round < rounds; ++round) {
        std::array<double, 4> ms{};
        std::array<double, 4> cpuMs{};
        for (int k = 0; k < 4; ++k) {
            const int side = (round + k) % 4;
            prepare();
            const double cpuBefore = fusePid ? cpuNs(0) + cpuNs(fusePid) : 0.0;
            ms[size_t(side)] = side == 0 ? own(true) : side == 1 ? route() : side == 2 ? bare() : own(false);
            if (fusePid)
                cpuMs[size_t(side)] = (cpuNs(0) + cpuNs(fusePid) - cpuBefore) / 1e6;
        }
        againstRoute.add(ms[1], ms[0]);
        againstBare.add(ms[2], ms[0]);
        withoutJournal.add(ms[1], ms[3]);
        journalCost.add(ms[3], ms[0]);
        cpuAgainstRoute.add(cpuMs[1], cpuMs[0]);
        cpuAgainstBare.add(cpuMs[2], cpuMs[0]);
        cpuWithoutJournal.add(cpuMs[1], cpuMs[3]);
    }
    window.Dir1->setPath(place.path());
    clean = clean && countRenamed(folder) == kFiles;
    QDir(folder).removeRecursively();
    printPaired("Rename files, against its route's calls", againstRoute);
    std::printf("%-40s %11s %11s   (floor: %s)\n", "", "", "",
                links ? "renameat to a private name + linkat + unlinkat" : "openat(O_CREAT|O_EXCL) + close + renameat");
    printPaired("Rename files, against fstatat+renameat", againstBare);
    printPaired("without the journal, against the route", withoutJournal);
    printPaired("with the journal, against without it", journalCost);
    if (fusePid) {
        std::printf("\ntime on the processors, this process and the FUSE file system's:\n");
        printPaired("Rename files, against its route's calls", cpuAgainstRoute);
        printPaired("Rename files, against fstatat+renameat", cpuAgainstBare);
        printPaired("without the journal, against the route", cpuWithoutJournal);
    }
    if (!clean)
        std::printf("\n(a side did not rename every file: the figures above are not clean)\n");
    return clean ? 0 : 1;
}
