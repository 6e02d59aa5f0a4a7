// Times Change case and Replace by pattern through their buttons on a folder of 10,000 files
// (the page store, the pass over every row, the page rewrite and the marks), in paired rounds:
// Replace by a plain pattern against the literal Replace of the same text, and Change case
// against its own pass run alone on a copy of the rows; then the runaway pattern (a+)+$ over
// 1,000 names of 200 "a"s and a "b", each of which the engine gives up on, click to return.
// Usage: bench_case_pattern [rounds] (default 21).
#include "BenchPlace.h"
#include "BenchTiming.h"

#include "main_window/FolderChooser.h"
#include "main_window/frmMain.h"
#include "operations/CaseChange.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cstdio>
#include <vector>

using namespace tolvane;

namespace {

void makeFolder(const QString &path, int files, bool runaway)
{
    static const char *const artists[] = {"some singer", "the bandmen", "salsa tribe"};
    QDir().mkpath(path);
    for (int i = 0; i < files; ++i) {
        char name[300];
        if (runaway)
            std::snprintf(name, sizeof name, "/%05d%s", i, (std::string(200, 'a') + "b").c_str());
        else
            std::snprintf(name, sizeof name, "/track %05d - %s.mp3", i + 1, artists[i % 3]);
        createEmptyFile(QFile::encodeName(path) + name);
    }
}

} // namespace

int main(int argc, char **argv)
{
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);
    const int rounds = benchRounds(argc, argv, 21);

    const BenchPlace place;
    frmMain window;
    const QString names = place.path() + QStringLiteral("/names");
    const QString runaway = place.path() + QStringLiteral("/runaway");
    makeFolder(names, 10000, false);
    makeFolder(runaway, 1000, true);

    const auto reload = [&] {
        window.ChangeDir();
        window.RefreshList();
    };
    bool clean = true;

    window.Dir1->setPath(names);
    window.vscOffset->setValue(5000);
    std::printf("%d rows, page at %d, %d paired rounds\n\n", int(window.NameCount), int(window.Offset), rounds);
    printPairedHeader();

    // Replace "a" by "A": the literal command is the floor of the pattern's.
    window.txtFind->setText(QStringLiteral("a"));
    window.txtReplace->setText(QStringLiteral("A"));
    const Paired pattern = pairedRounds(
        rounds, reload,
        [&] {
            window.chkRegex->setChecked(false);
            window.cmdReplace->click();
        },
        [&] {
            window.chkRegex->setChecked(true);
            window.cmdReplace->click();
        });
    printPaired("Replace by pattern a > A, against the literal Replace", pattern);
    if (window.NewNames[0] != QStringLiteral("trAck 00001 - some singer.mp3") || !takeShownMessages().isEmpty())
        clean = false;

    // Change case: Title Case against its pass alone.
    std::vector<QString> copy;
    window.optCase[2]->setChecked(true);
    const Paired caseChange = pairedRounds(
        rounds,
        [&] {
            reload();
            copy = window.NewNames;
        },
        [&] { changeCaseOfRows(copy, 10000, CaseRule::Title); }, [&] { window.cmdCase->click(); });
    printPaired("Change case to Title Case, against its pass alone", caseChange);
    if (window.NewNames[0] != QStringLiteral("Track 00001 - Some Singer.mp3"))
        clean = false;

    // The runaway pattern: every name gives up; its one message is answered from the queue.
    window.Dir1->setPath(runaway);
    window.vscOffset->setValue(0);
    window.chkRegex->setChecked(true);
    window.txtFind->setText(QStringLiteral("(a+)+$"));
    window.txtReplace->setText(QStringLiteral("x"));
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        reload();
        clearMessageAnswers();
        queueMessageAnswer(MessageAnswer::Ok);
        times.push_back(timeMs([&] { window.cmdReplace->click(); }));
        const QList<ShownMessage> shown = takeShownMessages();
        if (shown.size() != 1 || !shown.first().text.startsWith(QStringLiteral("1000 names were left")))
            clean = false;
    }
    clearMessageAnswers();
    std::sort(times.begin(), times.end());
    std::printf("\nReplace by (a+)+$ over %d names of 200 \"a\"s and a \"b\", click to return: %.1f ms "
                "(median of %d, %.1f to %.1f)\n",
                int(window.NameCount), median(times), rounds, times.front(), times.back());

    if (!clean)
        std::printf("\n(a command did not do what was expected: the figures above are not clean)\n");
    return clean ? 0 : 1;
}
