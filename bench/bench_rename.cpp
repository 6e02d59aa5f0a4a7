// Times renaming 10,000 files (each gains a leading "x"), every side on a fresh folder:
//   (a) the Rename files command through the window, from the click (confirmation answered
//       at once) to its return, the reload of the folder included, in paired rounds against a
//       bare loop of renameat2(RENAME_NOREPLACE) calls followed by a bare reload;
//   (b) perl's rename(1) (Debian package "rename") and mmv (package "mmv"), if installed, as
//       whole processes in paired rounds against the bare renamer program bare_rename.
// The folders are made under TOLVANE_BENCH_DIR (default the temporary folder).
// Usage: bench_rename [rounds] (default 7).
#include "BareFloors.h"
#include "BenchFiles.h"
#include "BenchPlace.h"
#include "BenchTiming.h"

#include "main_window/FileList.h"
#include "main_window/FolderChooser.h"
#include "main_window/frmMain.h"
#include "names/NameLimits.h"
#include "widgets/MessageBox.h"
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

// A fresh folder of empty files, written out to disk so that no journal commit lands in
// the middle of a timed run.
QString makeFolder(const QString &parent, const QString &name, const std::vector<std::string> &files)
{
    const QString path = parent + QLatin1Char('/') + name;
    QDir().mkpath(path);
    const QByteArray base = QFile::encodeName(path) + '/';
    for (const std::string &file : files)
        createEmptyFile(base + file.c_str(), O_EXCL);
    ::sync();
    return path;
}


} // namespace

int main(int argc, char **argv)
{
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);
    const int rounds = benchRounds(argc, argv, 7);
    // The folders go where TOLVANE_BENCH_DIR says (a tmpfs such as /dev/shm, or ext4).
    const QString parent = qEnvironmentVariable("TOLVANE_BENCH_DIR", QDir::tempPath());

    const BenchPlace place(parent + QStringLiteral("/tolvane-bench-XXXXXX"));
    // The journal of renames goes in the benchmark's folder, never in the user's own.
    QDir().mkpath(place.path() + QStringLiteral("/.state"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(place.path() + QStringLiteral("/.state")));
    frmMain window;
    const std::vector<std::string> names = trackNames(kFiles);
    std::vector<std::string> targets;
    for (const std::string &name : names)
        targets.push_back("x" + name);
    bool clean = true;

    std::printf("%d files in %s (%s), %d paired rounds, each side on a fresh folder\n\n", kFiles,
                qPrintable(place.path()), fileSystemOf(place.path()).constData(), rounds);
    printPairedHeader();

    // (a) The command through the window, from the click (the confirmation answered at once)
    // to its return, the reload of the folder included; against a bare renameat2 loop and a
    // bare reload (getdents64, a natural sort with keys built once).
    int round = 0;
    QString folder;
    const Paired command = pairedRounds(
        rounds,
        [&] {
            window.Dir1->setPath(place.path());
            if (!folder.isEmpty()) {
                clean = clean && countRenamed(folder).first == kFiles; // the side before renamed all
                QDir(folder).removeRecursively();
            }
            folder = makeFolder(place.path(), QStringLiteral("f%1").arg(round++), names);
            window.Dir1->setPath(folder);
            for (int i = 0; i < kFiles; ++i)
                window.NewNames[size_t(i)] = QLatin1Char('x') + window.File1->List(i);
            window.RefreshList(); // the page shows the new names, so storing it keeps them
            takeShownMessages();
        },
        [&] {
            const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            int failures = 0;
            for (size_t i = 0; i < names.size(); ++i)
                failures += ::renameat2(fd, names[i].c_str(), fd, targets[i].c_str(), RENAME_NOREPLACE) != 0;
            ::close(fd);
            clean = clean && failures == 0 && bare::sortedFiles(QFile::encodeName(folder).constData()).size() == kFiles;
        },
        [&] {
            queueMessageAnswer(MessageAnswer::Ok);
            window.cmdRename->click();
            clean = clean && takeShownMessages().size() == 1;
        });
    printPaired("Rename files command, click to return", command);
    std::printf("%-40s %11s %11s   (floor: renameat2 loop + getdents64 and a keyed natural sort)\n", "", "",
                "");
    window.Dir1->setPath(place.path());
    clean = clean && countRenamed(folder).first == kFiles;
    QDir(folder).removeRecursively();

    // (b) Whole processes: other renamers from Debian against a bare renamer program, each
    // started through the shell in its folder, the shell's own start included on both sides.
    const QString bareRenamer = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_rename");
    struct Program {
        const char *what;
        QString command;
    };
    std::vector<Program> programs;
    if (const QString perl = QStandardPaths::findExecutable(QStringLiteral("file-rename")); !perl.isEmpty())
        programs.push_back({"perl rename 's/^/x/' *, whole process", QLatin1Char('\'') + perl + QStringLiteral("' 's/^/x/' *")});
    if (const QString mmv = QStandardPaths::findExecutable(QStringLiteral("mmv")); !mmv.isEmpty())
        programs.push_back({"mmv '*' 'x#1', whole process", QLatin1Char('\'') + mmv + QStringLiteral("' '*' 'x#1'")});
    if (programs.empty())
        std::printf("(perl rename and mmv are not installed: apt-get install rename mmv)\n");
    for (const Program &program : programs) {
        QString path;
        bool ok = true;
        const auto runIn = [&](const QString &command) {
            const QByteArray shell = "cd '" + QFile::encodeName(path) + "' && " + command.toLocal8Bit();
            ok = ok && std::system(shell.constData()) == 0;
            ok = ok && countRenamed(path).first == kFiles;
        };
        const Paired whole = pairedRounds(
            rounds,
            [&] {
                if (!path.isEmpty())
                    QDir(path).removeRecursively();
                path = makeFolder(place.path(), QStringLiteral("p%1").arg(round++), names);
            },
            [&] { runIn(QLatin1Char('\'') + bareRenamer + QStringLiteral("' x")); },
            [&] { runIn(program.command); });
        QDir(path).removeRecursively();
        std::printf("%-40s %11.3f %11.3f %8.2f %8.2f %8.2f\n", program.what, whole.own(), whole.floor(),
                    whole.ratio(), whole.minRatio(), whole.maxRatio());
        if (!ok) {
            std::printf("  (%s did not rename every file)\n", program.what);
            clean = false;
        }
    }
    std::printf("%-40s %11s %11s   (here the first column is the other program; floor: bare_rename)\n", "", "", "");
    if (!clean)
        std::printf("\n(a run did not do what was expected: the figures above are not clean)\n");
    return clean ? 0 : 1;
}
