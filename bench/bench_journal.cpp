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

#include <cstdio>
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
    const Paired journal = pairedRounds(
        rounds, [&] { bench.freshFolder(); },
        [&] {
            setJournalOffForBenchmarks(true);
            bench.clickRename();
            setJournalOffForBenchmarks(false);
        },
        [&] { bench.clickRename(); });
    printPaired("Rename files, journal on vs off", journal);

    // (b) Undo of a pass against the Rename files command that made it, each on a fresh
    // folder (the undo's renamed by the command, untimed).
    Paired undo;
    for (int round = 0; round < rounds; ++round) {
        double renameMs = 0.0;
        double undoMs = 0.0;
        const auto timeRename = [&] {
            bench.freshFolder();
            renameMs = timeMs([&] { bench.clickRename(); });
        };
        const auto timeUndo = [&] {
            bench.renamedFolder();
            undoMs = timeMs([&] { bench.clickUndo(); });
        };
        if (round % 2 == 0) {
            timeRename();
            timeUndo();
        } else {
            timeUndo();
            timeRename();
        }
        undo.add(renameMs, undoMs);
    }
    printPaired("Undo last rename vs Rename files", undo);
    bench.done();

    if (!bench.clean())
        std::printf("\n(a run did not do what was expected: the figures above are not clean)\n");
    return bench.clean() ? 0 : 1;
}
