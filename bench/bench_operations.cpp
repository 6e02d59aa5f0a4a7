// Times the three operation commands through their buttons on a folder of 10,000 files (the
// page store, the pass over every row and the page rewrite), against the same passes run
// alone on a copy of the rows, and the runaway guard's worst case (every row trips it, its
// boxes answered at once) at 1,000, 2,000 and 10,000 rows. The rows are loaded again before
// every run, outside the timing. Prints medians in milliseconds.
#include "BenchTiming.h"

#include "main_window/FolderChooser.h"
#include "main_window/frmMain.h"
#include "operations/NameOperations.h"
#include "platform/MessageBox.h"
#include "platform/Volumes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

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
        const QByteArray full = QFile::encodeName(path) + name;
        ::close(::open(full.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
}

const QString kFindA = QStringLiteral("a");

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    QTemporaryDir place;
    setVolumeProvider(std::make_shared<FixedVolumeProvider>(QList<Volume>{{place.path(), QStringLiteral("Bench")}}));
    QDir::setCurrent(place.path());
    frmMain window;

    const auto folder = [&](int files) { return place.path() + QStringLiteral("/f%1").arg(files); };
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

    // --- The commands on 10,000 rows --------------------------------------------------
    window.Dir1->setPath(folder(10000));
    window.vscOffset->setValue(5000);
    std::printf("%d rows, page at %d, %d runs\n\n", int(window.NameCount), int(window.Offset), runs);

    // The replacement loop alone, on a copy of the rows as the load leaves them.
    std::vector<QString> copy;
    const auto copyRows = [&] {
        reload();
        copy = window.NewNames;
    };
    const double replaceLoop = medianMs(runs, copyRows, [&] {
        replaceInRows(copy, 10000, kFindA, QStringLiteral("A"), {});
    });
    const double addTextLoop = medianMs(runs, copyRows, [&] {
        addTextToRows(copy, 10000, QStringLiteral("new "), true);
    });
    const double addNumbersLoop = medianMs(runs, copyRows, [&] {
        addNumbersToRows(copy, 10000, 10000, true, true);
    });

    window.txtFind->setText(kFindA);
    window.txtReplace->setText(QStringLiteral("A"));
    const double replace = medianMs(runs, reload, [&] { window.cmdReplace->click(); });
    checkNoMessages();
    if (window.NewNames[0] != QStringLiteral("trAck 00001 - some singer.mp3"))
        clean = false;

    window.txtAddText->setText(QStringLiteral("new "));
    window.optAddText[0]->setChecked(true);
    const double addText = medianMs(runs, reload, [&] { window.cmdAddText->click(); });
    checkNoMessages();

    window.chkAddNumbers->setChecked(true);
    window.optAddNumbers[0]->setChecked(true);
    const double addNumbers = medianMs(runs, reload, [&] { window.cmdAddNumbers->click(); });
    checkNoMessages();
    if (window.NewNames[9999] != QStringLiteral("10000track 10000 - some singer.mp3"))
        clean = false;

    std::printf("%-28s %12s %14s %14s\n", "", "median (ms)", "its pass (ms)", "/ replace loop");
    std::printf("%-28s %12.3f %14s %14.2f\n", "replace loop alone", replaceLoop, "", 1.0);
    const struct {
        const char *name;
        double ms, pass;
    } rows[] = {{"Replace a > A (1-3 a row)", replace, replaceLoop},
                {"Add Text before", addText, addTextLoop},
                {"Add Numbers, zeros, before", addNumbers, addNumbersLoop}};
    for (const auto &row : rows)
        std::printf("%-28s %12.3f %14.3f %14.2f\n", row.name, row.ms, row.pass, row.ms / replaceLoop);

    // --- The guard's worst case: "a" > "ab" trips it on every row -----------------------
    std::printf("\nevery row trips the guard (find a, replace ab), boxes answered at once\n");
    std::printf("%-8s %14s %12s %16s %14s\n", "rows", "Replace (ms)", "loop (ms)", "Replace/row (us)",
                "/ loop alone");
    for (const int files : {1000, 2000, 10000}) {
        window.Dir1->setPath(folder(files));
        window.vscOffset->setValue(0);
        window.txtFind->setText(kFindA);
        window.txtReplace->setText(QStringLiteral("ab"));

        int warnings = 0;
        const double loop = medianMs(runs, copyRows, [&] {
            replaceInRows(copy, files, kFindA, QStringLiteral("ab"), [&warnings] { ++warnings; });
        });
        if (warnings != files * runs)
            clean = false;

        bool allBoxes = true;
        const double command = medianMs(
            runs,
            [&] {
                reload();
                takeShownMessages();
                for (int i = 0; i < files; ++i)
                    queueMessageAnswer(MessageAnswer::Ok);
            },
            [&] { window.cmdReplace->click(); });
        if (takeShownMessages().size() != files)
            allBoxes = false;
        if (!allBoxes || window.NewNames[0] != QStringLiteral("trabck 00001 - some singer.mp3"))
            clean = false;
        std::printf("%-8d %14.3f %12.3f %16.3f %14.2f\n", files, command, loop, 1000.0 * command / files,
                    command / loop);
    }
    clearMessageAnswers();

    if (!clean)
        std::printf("\n(a command did not do what was expected: the figures above are not clean)\n");
    return clean ? 0 : 1;
}
