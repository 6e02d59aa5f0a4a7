// Times the three operation commands through their buttons on a folder of 10,000 files (the
// page store, the pass over every row and the page rewrite), each in paired rounds against
// its own pass run alone on a copy of the rows, and the runaway guard's worst case (every row
// trips it, its boxes answered from a queue) at 1,000, 2,000 and 10,000 rows against the
// guarded pass alone. The rows are loaded again before every timed call, outside the timing.
// Usage: bench_operations [rounds] (default 21).
#include "BenchPlace.h"
#include "BenchTiming.h"

#include "main_window/FolderChooser.h"
#include "main_window/frmMain.h"
#include "operations/NameOperations.h"
#include "widgets/MessageBox.h"
#include "platform/Volumes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace tolvane;

namespace {

// Names of about 30 characters, each holding one to three "a"s ("track" has one).
void makeFolder(const QString &path, int files)
{
    static const char *const artists[] = {"some singer", "the bandmen", "salsa tribe"};
    QDir().mkpath(path);
    for (int i = 0; i < files; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/track %05d - %s.mp3", i + 1, artists[i % 3]);
        createEmptyFile(QFile::encodeName(path) + name);
    }
}

const QString kFindA = QStringLiteral("a");

} // namespace

int main(int argc, char **argv)
{
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);
    const int rounds = benchRounds(argc, argv, 21);

    const BenchPlace place;
    frmMain window;

    const auto folder = [&](int files) -> QString { return place.path() + QStringLiteral("/f%1").arg(files); };
    for (const int files : {1000, 2000, 10000})
        makeFolder(folder(files), files);

    const auto reload = [&] {
        window.ChangeDir();
        window.RefreshList();
    };
    bool clean = true;
    const auto checkNoMessages = [&] {
        if (!takeShownMessages().isEmpty())
            clean = false;
    };

    // --- The commands on 10,000 rows, each against its own pass run alone --------------
    window.Dir1->setPath(folder(10000));
    window.vscOffset->setValue(5000);
    std::printf("%d rows, page at %d, %d paired rounds; the floor of each command is its own pass\n"
                "run alone on a copy of the rows as the load leaves them\n\n",
                int(window.NameCount), int(window.Offset), rounds);
    printPairedHeader();

    std::vector<QString> copy;
    const auto prepare = [&] {
        reload();
        copy = window.NewNames;
    };

    window.txtFind->setText(kFindA);
    window.txtReplace->setText(QStringLiteral("A"));
    const Paired replace = pairedRounds(
        rounds, prepare, [&] { replaceInRows(copy, 10000, kFindA, QStringLiteral("A"), {}); },
        [&] { window.cmdReplace->click(); });
    printPaired("Replace a > A (1-3 a row)", replace);
    checkNoMessages();
    if (window.NewNames[0] != QStringLiteral("trAck 00001 - some singer.mp3"))
        clean = false;

    window.txtAddText->setText(QStringLiteral("new "));
    window.optAddText[0]->setChecked(true);
    const Paired addText = pairedRounds(
        rounds, prepare, [&] { addTextToRows(copy, 10000, QStringLiteral("new "), true); },
        [&] { window.cmdAddText->click(); });
    printPaired("Add Text before", addText);
    checkNoMessages();

    window.chkAddNumbers->setChecked(true);
    window.optAddNumbers[0]->setChecked(true);
    const Paired addNumbers = pairedRounds(
        rounds, prepare, [&] { addNumbersToRows(copy, 10000, 10000, true, true); },
        [&] { window.cmdAddNumbers->click(); });
    printPaired("Add Numbers, zeros, before", addNumbers);
    checkNoMessages();
    if (window.NewNames[9999] != QStringLiteral("10000track 10000 - some singer.mp3"))
        clean = false;

    // --- The guard's worst case: "a" > "ab" trips it on every row -----------------------
    std::printf("\nevery row trips the guard (find a, replace ab), its boxes answered from a queue\n"
                "(a real box adds the cost printed below, each)\n");
    printPairedHeader();
    for (const int files : {1000, 2000, 10000}) {
        window.Dir1->setPath(folder(files));
        window.vscOffset->setValue(0);
        window.txtFind->setText(kFindA);
        window.txtReplace->setText(QStringLiteral("ab"));

        int warnings = 0;
        qsizetype boxes = 0;
        int commands = 0;
        const Paired guarded = pairedRounds(
            rounds,
            [&] {
                prepare();
                takeShownMessages();
                clearMessageAnswers();
                for (int i = 0; i < files; ++i)
                    queueMessageAnswer(MessageAnswer::Ok);
            },
            [&] { replaceInRows(copy, files, kFindA, QStringLiteral("ab"), [&warnings] { ++warnings; }); },
            [&] {
                window.cmdReplace->click();
                boxes += takeShownMessages().size();
                ++commands;
            });
        printPaired(qPrintable(QStringLiteral("guarded Replace, %L1 rows").arg(files)), guarded);
        if (warnings != files * rounds || boxes != qsizetype(files) * commands
            || window.NewNames[0] != QStringLiteral("trabck 00001 - some singer.mp3"))
            clean = false;
    }
    clearMessageAnswers();

    // What a real box adds to each guarded row: building, showing and closing one.
    std::vector<double> boxTimes;
    for (int i = 0; i < rounds; ++i) {
        boxTimes.push_back(timeMs([&] {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Whoops!"), QStringLiteral("a real box"),
                            QMessageBox::Ok, &window);
            box.show();
            QApplication::processEvents();
            box.close();
        }));
    }
    std::printf("\na real message box, built, shown and closed offscreen: %.3f ms (median of %d)\n",
                median(boxTimes), rounds);

    if (!clean)
        std::printf("\n(a command did not do what was expected: the figures above are not clean)\n");
    return clean ? 0 : 1;
}
