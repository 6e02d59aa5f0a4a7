// Times what the journal of renames costs, on 10,000 files (each gains a leading "x"), every
// side on a fresh folder made and synced before it is timed:
//   (a) the Rename files command through the window, from the click (confirmation answered at
//       once) to its return, the reload included, with the journal (its plan written and
//       synced, outcomes appended) against the same command with the journal turned off by
//       the benchmarks' own switch;
//   (b) Undo last rename of such a pass, from the click (question answered at once) to its
//       return, the reload included, against the Rename files command that made the pass.
// Paired rounds that take turns at going first; the ratio is the median of the rounds' own
// ratios, with the smallest and the largest. The folders are made under TOLVANE_BENCH_DIR
// (default the temporary folder); the journal goes in a folder of the benchmark's own.
// Usage: bench_journal [rounds] (default 11).
#include "BenchFiles.h"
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

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

using namespace tolvane;

namespace {

constexpr int kFiles = 10000;

class Bench
{
public:
    Bench(const QString &place, const std::vector<std::string> &names) : m_place(place), m_names(names) {}

    // A fresh folder of empty files shown in the window, each row given the new name "x…",
    // written out to disk so that no commit of the file system lands in a timed run.
    void freshFolder()
    {
        m_window.Dir1->setPath(m_place);
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
        m_folder = m_place + QStringLiteral("/f%1").arg(m_made++);
        QDir().mkpath(m_folder);
        const QByteArray base = QFile::encodeName(m_folder) + '/';
        for (const std::string &file : m_names)
            createEmptyFile(base + file.c_str(), O_EXCL);
        m_window.Dir1->setPath(m_folder);
        for (int i = 0; i < kFiles; ++i)
            m_window.NewNames[size_t(i)] = QLatin1Char('x') + m_window.File1->List(i);
        m_window.RefreshList(); // the page shows the new names, so storing it keeps them
        takeShownMessages();
        ::sync();
    }

    void clickRename()
    {
        queueMessageAnswer(MessageAnswer::Ok);
        m_window.cmdRename->click();
        m_clean = m_clean && takeShownMessages().size() == 1 && countRenamed(m_folder).first == kFiles;
    }

    void clickUndo()
    {
        queueMessageAnswer(MessageAnswer::Ok);
        m_window.cmdUndo->click();
        const std::pair<int, int> counted = countRenamed(m_folder);
        m_clean = m_clean && takeShownMessages().size() == 1 && counted.first == 0 && counted.second == kFiles;
    }

    // A fresh folder renamed by the command, synced: a pass to undo.
    void renamedFolder()
    {
        freshFolder();
        clickRename();
        ::sync();
    }

    void done()
    {
        m_window.Dir1->setPath(m_place);
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
        m_folder.clear();
    }

    bool clean() const { return m_clean; }

private:
    QString m_place;
    const std::vector<std::string> &m_names;
    frmMain m_window;
    QString m_folder;
    int m_made = 0;
    bool m_clean = true;
};

// The paired line, then the quartiles of the rounds' ratios: on a shared disk a sync waits
// for whatever else the disk is writing, and the smallest and largest say little.
void printWithQuartiles(const char *what, const Paired &paired)
{
    printPaired(what, paired);
    std::vector<double> ratios = paired.ratios;
    std::sort(ratios.begin(), ratios.end());
    const auto at = [&](double q) { return ratios[size_t(q * double(ratios.size() - 1) + 0.5)]; };
    std::printf("%-40s %11s %11s   quartiles of the ratios %.2f-%.2f\n", "", "", "", at(0.25), at(0.75));
}

// Wall and CPU time (of the whole process, every thread) of one call, in milliseconds.
struct Times {
    double wallMs = 0.0;
    double cpuMs = 0.0;
};

double cpuMsNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Times timed(const std::function<void()> &run)
{
    const double cpu = cpuMsNow();
    const double wall = timeMs(run);
    return {wall, cpuMsNow() - cpu};
}

struct Timed {
    Paired wall, cpu;
};

// Paired rounds of two sides, each of which prepares itself untimed and times its own step;
// the sides take turns at going first.
Timed pairedSides(int rounds, const std::function<Times()> &against, const std::function<Times()> &measured)
{
    Timed result;
    for (int round = 0; round < rounds; ++round) {
        Times a;
        Times m;
        if (round % 2 == 0) {
            a = against();
            m = measured();
        } else {
            m = measured();
            a = against();
        }
        result.wall.add(a.wallMs, m.wallMs);
        result.cpu.add(a.cpuMs, m.cpuMs);
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    drawOffscreenUnlessTold();
    const QString parent = qEnvironmentVariable("TOLVANE_BENCH_DIR", QDir::tempPath());
    const BenchPlace place(parent + QStringLiteral("/tolvane-bench-XXXXXX"));
    // The journal goes in the benchmark's folder, never in the user's own.
    const QString state = place.path() + QStringLiteral("/.state");
    QDir().mkpath(state);
    qputenv("XDG_STATE_HOME", QFile::encodeName(state));
    QApplication app(argc, argv);
    const int rounds = benchRounds(argc, argv, 11);
    const std::vector<std::string> names = trackNames(kFiles);

    std::printf("%d files in %s (%s), %d paired rounds, each side on a fresh folder\n\n", kFiles,
                qPrintable(place.path()), fileSystemOf(place.path()).constData(), rounds);
    std::printf("%-40s %11s %11s %8s %8s %8s\n", "", "this ms", "against ms", "ratio", "min", "max");

    Bench bench(place.path(), names);

    // (a) Rename files with the journal against Rename files without it.
    const Timed journal = pairedSides(
        rounds,
        [&] {
            bench.freshFolder();
            return timed([&] {
                setJournalOffForBenchmarks(true);
                bench.clickRename();
                setJournalOffForBenchmarks(false);
            });
        },
        [&] {
            bench.freshFolder();
            return timed([&] { bench.clickRename(); });
        });
    printWithQuartiles("Rename files, journal on vs off", journal.wall);
    printWithQuartiles("  the same, CPU time of the process", journal.cpu);

    // (b) Undo of a pass against the Rename files command that made it, each on a fresh
    // folder (the undo's renamed by the command, untimed).
    const Timed undo = pairedSides(
        rounds,
        [&] {
            bench.freshFolder();
            return timed([&] { bench.clickRename(); });
        },
        [&] {
            bench.renamedFolder();
            return timed([&] { bench.clickUndo(); });
        });
    printWithQuartiles("Undo last rename vs Rename files", undo.wall);
    printWithQuartiles("  the same, CPU time of the process", undo.cpu);
    bench.done();

    if (!bench.clean())
        std::printf("\n(a run did not do what was expected: the figures above are not clean)\n");
    return bench.clean() ? 0 : 1;
}
