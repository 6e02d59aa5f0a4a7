// Times renaming 10,000 files, each way on a fresh folder every run:
//   (a) the Rename files command through the window, from the click (confirmation answered
//       at once) to its return, the reload of the folder included;
//   (b) a bare loop of renameat2(RENAME_NOREPLACE) calls, the floor for any safe rename;
//   (c) perl's rename(1) from the Debian package "rename", run through a shell in the folder.
// Every file gains a leading "x". Prints medians in milliseconds and files per second.
// Usage: bench_rename [runs] (default 7).
#include "BenchTiming.h"

#include "main_window/FileList.h"
#include "main_window/FolderChooser.h"
#include "main_window/frmMain.h"
#include "names/NameLimits.h"
#include "platform/MessageBox.h"
#include "platform/Volumes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tolvane;

namespace {

constexpr int kFiles = 10000;

std::vector<std::string> trackNames()
{
    std::vector<std::string> names;
    names.reserve(kFiles);
    for (int i = 1; i <= kFiles; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "track %05d - artist.mp3", i);
        names.emplace_back(name);
    }
    return names;
}

// A fresh folder of empty files, written out to disk so that no journal commit lands in
// the middle of a timed run.
QString makeFolder(const QString &parent, const QString &name, const std::vector<std::string> &files)
{
    const QString path = parent + QLatin1Char('/') + name;
    QDir().mkpath(path);
    const QByteArray base = QFile::encodeName(path) + '/';
    for (const std::string &file : files)
        ::close(::open(QByteArray(base + file.c_str()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    ::sync();
    return path;
}

// How many files of the folder start with "x" (renamed) and how many in all.
std::pair<int, int> countRenamed(const QString &path)
{
    int renamed = 0;
    int all = 0;
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        ++all;
        renamed += entry->d_name[0] == 'x';
    }
    ::closedir(dir);
    return {renamed, all};
}

bool allRenamed(const QString &path, const char *what)
{
    const auto [renamed, all] = countRenamed(path);
    if (renamed == kFiles && all == kFiles)
        return true;
    std::printf("  %s: only %d of %d files renamed; the figures are not clean\n", what, renamed, all);
    return false;
}

void printRow(const char *what, double ms)
{
    std::printf("%-44s %10.1f ms %12.0f files/s\n", what, ms, kFiles / (ms / 1000.0));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    QString perlRename = QStandardPaths::findExecutable(QStringLiteral("file-rename"));
    if (perlRename.isEmpty())
        perlRename = QStandardPaths::findExecutable(QStringLiteral("rename"));

    QTemporaryDir place;
    setVolumeProvider(std::make_shared<FixedVolumeProvider>(QList<Volume>{{place.path(), QStringLiteral("Bench")}}));
    QDir::setCurrent(place.path());
    frmMain window;
    const std::vector<std::string> names = trackNames();
    std::vector<double> command, reload, syscalls, perl;

    for (int run = 0; run < runs; ++run) {
        // (a) The command through the window.
        {
            const QString path = makeFolder(place.path(), QStringLiteral("window%1").arg(run), names);
            window.Dir1->setPath(path);
            if (window.NameCount != kFiles) {
                std::printf("the window listed %d files, not %d\n", int(window.NameCount), kFiles);
                return 1;
            }
            for (int i = 0; i < kFiles; ++i)
                window.NewNames[size_t(i)] = QLatin1Char('x') + window.File1->List(i);
            window.RefreshList(); // the page shows the new names, so storing it keeps them
            takeShownMessages();
            queueMessageAnswer(MessageAnswer::Ok);
            const auto start = Clock::now();
            window.cmdRename->click();
            command.push_back(msSince(start));
            if (const qsizetype shown = takeShownMessages().size(); shown != 1)
                std::printf("  the window showed %lld boxes, not only the confirmation\n", static_cast<long long>(shown));
            allRenamed(path, "window");

            // The reload alone, for scale: the part of (a) that is not renaming.
            const auto reloadStart = Clock::now();
            window.File1->Refresh();
            window.ChangeDir();
            window.RefreshList();
            reload.push_back(msSince(reloadStart));

            window.Dir1->setPath(place.path());
            QDir(path).removeRecursively();
        }

        // (b) renameat2 in a loop, relative to the open folder.
        {
            const QString path = makeFolder(place.path(), QStringLiteral("bare%1").arg(run), names);
            std::vector<std::string> targets;
            targets.reserve(names.size());
            for (const std::string &name : names)
                targets.push_back("x" + name);
            int failures = 0;
            const auto start = Clock::now();
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            for (size_t i = 0; i < names.size(); ++i)
                failures += ::renameat2(fd, names[i].c_str(), fd, targets[i].c_str(), RENAME_NOREPLACE) != 0;
            ::close(fd);
            syscalls.push_back(msSince(start));
            if (failures)
                std::printf("  renameat2 failed %d times\n", failures);
            allRenamed(path, "renameat2");
            QDir(path).removeRecursively();
        }

        // (c) perl's rename over the folder's names (10,000 names fit the argument list).
        if (!perlRename.isEmpty()) {
            const QString path = makeFolder(place.path(), QStringLiteral("perl%1").arg(run), names);
            const QByteArray shell = "cd '" + QFile::encodeName(path) + "' && '"
                + QFile::encodeName(perlRename) + "' 's/^/x/' *";
            const auto start = Clock::now();
            const int status = std::system(shell.constData());
            perl.push_back(msSince(start));
            if (status != 0)
                std::printf("  %s exited with status %d\n", qPrintable(perlRename), status);
            allRenamed(path, "perl rename");
            QDir(path).removeRecursively();
        }
    }

    std::printf("%d files, median of %d runs, each on a fresh folder\n", kFiles, runs);
    printRow("(a) Rename files command (click to return)", median(command));
    printRow("    of which a reload of the folder, about", median(reload));
    printRow("(b) renameat2(RENAME_NOREPLACE) loop", median(syscalls));
    if (perl.empty())
        std::printf("(c) perl rename: not installed (apt-get install rename)\n");
    else
        printRow(qPrintable(QStringLiteral("(c) %1 's/^/x/' *").arg(QFileInfo(perlRename).fileName())), median(perl));
    std::printf("ratio (a)/(b): %.2f\n", median(command) / median(syscalls));
    if (!perl.empty())
        std::printf("ratio (c)/(b): %.2f\n", median(perl) / median(syscalls));
    return 0;
}
