// Times, with the window shown and painted offscreen, in paired rounds against bare floors:
//   - opening a folder of 1,000 and 10,000 files (the folder chooser's change: the whole load,
//     the page filled and drawn) against getdents64 + a natural sort with keys built once;
//   - a keystroke in the filter box at 10,000 files (the list filtered from the cached
//     listing, the page filled and drawn) against a bare filter pass over the sorted names;
//   - Page Down in the new names box at 10,000 files (a real key event, then the drawing)
//     against a bare 21-line QPlainTextEdit given the next page, then drawn;
//   - refusing a folder of 100,000 files (one box, answered at once) against getdents64
//     counting its entries; the list must still begin with the first 10,001 names in order.
// Usage: bench_load [rounds] [open|keystroke|page|refuse] (default 21 rounds, every step);
// naming one step runs only that one, for a profiler.
#include "BareFloors.h"
#include "BenchPlace.h"
#include "BenchTiming.h"

#include "main_window/FileList.h"
#include "main_window/FolderChooser.h"
#include "main_window/NameBox.h"
#include "main_window/frmMain.h"
#include "widgets/MessageBox.h"
#include "platform/Volumes.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace tolvane;

namespace {

void makeFolder(const QString &path, int files, const char *stem = "track")
{
    QDir().mkpath(path);
    const QByteArray base = QFile::encodeName(path);
    for (int i = 0; i < files; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/%s %05d - artist.mp3", stem, (i * 7919) % files + 1);
        createEmptyFile(base + name);
    }
}

// Counts the paint events a widget receives, to make sure each timed step drew.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Draws whatever the last step left to draw, as the event loop would next.
void drawNow()
{
    QApplication::processEvents();
}

bool g_clean = true;

void expect(bool ok, const char *what)
{
    if (!ok) {
        std::printf("  (%s: the figures are not clean)\n", what);
        g_clean = false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);
    const int rounds = benchRounds(argc, argv, 21);
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const auto wanted = [&only](const char *step) { return only.isEmpty() || only == step; };

    const BenchPlace place;
    frmMain window;
    showAndWait(window, "window");
    PaintCounter painted;
    window.txtNewNames->viewport()->installEventFilter(&painted);

    std::printf("%d paired rounds, the window shown offscreen (%s)\n\n", rounds,
                qPrintable(QApplication::platformName()));
    printPairedHeader();

    for (const int files : {1000, 10000}) {
        if (!wanted("open"))
            break;
        // Two folders taken in turn, so that no load finds its folder already read.
        const QString one = place.path() + QStringLiteral("/one%1").arg(files);
        const QString two = place.path() + QStringLiteral("/two%1").arg(files);
        // Their names differ, so that every load changes the page and draws it.
        makeFolder(one, files, files == 1000 ? "track" : "song");
        makeFolder(two, files, files == 1000 ? "piece" : "tune");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const QByteArray oneBytes = QFile::encodeName(one);
        const QByteArray twoBytes = QFile::encodeName(two);

        int floorTurn = 0;
        int ownTurn = 0;
        size_t floorCount = 0;
        const int paintsBefore = painted.count;
        const Paired load = pairedRounds(
            rounds,
            [&] { floorCount = bare::sortedFiles((floorTurn++ % 2 ? twoBytes : oneBytes).constData()).size(); },
            [&] {
                window.Dir1->setPath(ownTurn++ % 2 ? two : one);
                drawNow();
            });
        printPaired(qPrintable(QStringLiteral("open a folder of %L1 files").arg(files)), load);
        expect(floorCount == size_t(files) && window.NameCount == files, "a load listed too few files");
        expect(painted.count - paintsBefore >= rounds, "a load was not drawn");
    }

    // The bare text box the keystroke and Page Down floors draw their page in.
    QPlainTextEdit box;
    box.setFont(window.txtNewNames->font());
    box.resize(window.txtNewNames->size());
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    showAndWait(box, "bare box");
    PaintCounter barePainted;
    box.viewport()->installEventFilter(&barePainted);
    // Gives the bare box 21 lines and draws them.
    const auto showBarePage = [&box](const auto &lines, size_t first) {
        QString text;
        for (size_t i = first; i < first + 21 && i < lines.size(); ++i) {
            if (i > first)
                text += QLatin1Char('\n');
            text += lines[i];
        }
        box.setPlainText(text);
        drawNow();
    };

    // A keystroke in the filter box, from the cached listing.
    if (wanted("keystroke")) {
        const QByteArray folder = QFile::encodeName(window.Dir1->path());
        const std::vector<std::string> keys = bare::sortedFiles(folder.constData());
        std::vector<std::string> names;
        for (const std::string &key : keys)
            names.push_back(bare::nameOfKey(key));
        std::vector<QString> page;
        int floorTurn = 0;
        int ownTurn = 0;
        size_t kept = 0;
        const Paired keystroke = pairedRounds(
            rounds,
            [&] {
                const char *suffix = floorTurn++ % 2 ? ".mp3" : ".mp";
                const size_t suffixLength = std::strlen(suffix);
                std::vector<const std::string *> shown;
                shown.reserve(names.size());
                for (const std::string &name : names) {
                    if (name.size() >= suffixLength && strncasecmp(name.data() + name.size() - suffixLength, suffix, suffixLength) == 0)
                        shown.push_back(&name);
                }
                kept = shown.size();
                // The filter gives each turn a different page.
                page.clear();
                for (size_t i = floorTurn % 2; i < 22 && i < shown.size(); ++i)
                    page.push_back(QString::fromStdString(*shown[i]));
                showBarePage(page, 0);
            },
            [&] {
                window.txtType->setText(ownTurn++ % 2 ? QStringLiteral("*.mp3") : QStringLiteral("*.mp"));
                drawNow();
            });
        printPaired("a keystroke in the filter, 10,000 files", keystroke);
        std::printf("%-40s %11s %11s   (floor: a bare filter pass, then its page drawn in a bare box)\n", "", "", "");
        expect(kept == 10000 || kept == 0, "the bare filter lost names");
        window.txtType->setText(QStringLiteral("*"));
        drawNow();
    }

    // Page Down in the new names box against a bare text box swapping its page.
    if (wanted("page")) {
        if (window.NameCount < 10000) {
            const QString folder = place.path() + QStringLiteral("/pages");
            makeFolder(folder, 10000);
            window.Dir1->setPath(folder);
        }
        window.vscOffset->setValue(0);
        drawNow();
        std::vector<QString> lines;
        for (int i = 0; i < window.NameCount; ++i)
            lines.push_back(window.File1->List(i));
        window.activateWindow();
        window.txtNewNames->setFocus();
        drawNow();

        int page = 0;
        const int paintsBefore = painted.count;
        const Paired pageDown = pairedRounds(
            rounds,
            [&] { showBarePage(lines, size_t((++page * 21) % 9000)); },
            [&] {
                QTest::keyClick(window.txtNewNames, Qt::Key_PageDown);
                drawNow();
            });
        printPaired("Page Down, 10,000 files, drawn", pageDown);
        std::printf("%-40s %11s %11s   (floor: a bare 21-line text box given its next page)\n", "", "", "");
        expect(window.Offset >= rounds * 20, "Page Down did not page");
        expect(painted.count - paintsBefore >= rounds && barePainted.count >= rounds, "a page was not drawn");
        box.hide();
    }

    // A folder far over the limit is refused after one listing, with one box.
    if (wanted("refuse")) {
        const QString one = place.path() + QStringLiteral("/hugeone");
        const QString two = place.path() + QStringLiteral("/hugetwo");
        makeFolder(one, 100000);
        makeFolder(two, 100000);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const QByteArray oneBytes = QFile::encodeName(one);
        const QByteArray twoBytes = QFile::encodeName(two);
        const int hugeRounds = std::max(3, rounds / 2);
        int floorTurn = 0;
        int ownTurn = 0;
        size_t counted = 0;
        qsizetype boxes = 0;
        const Paired refuse = pairedRounds(
            hugeRounds,
            [&] { counted = bare::countEntries((floorTurn++ % 2 ? twoBytes : oneBytes).constData()); },
            [&] {
                takeShownMessages();
                queueMessageAnswer(MessageAnswer::Ok);
                window.Dir1->setPath(ownTurn++ % 2 ? two : one);
                boxes += takeShownMessages().size();
            });
        printPaired("refuse a folder of 100,000 files", refuse);
        std::printf("%-40s %11s %11s   (floor: getdents64 counting the entries; %d rounds)\n", "", "", "",
                    hugeRounds);
        clearMessageAnswers();
        expect(counted == 100000 && boxes == hugeRounds, "a refusal did not show exactly one box");

        // The list still begins with the first 10,001 names in natural order.
        const std::vector<std::string> keys = bare::sortedFiles(QFile::encodeName(window.File1->path()).constData());
        bool inOrder = window.File1->listCount() == 100000;
        for (int i = 0; inOrder && i <= 10000; ++i)
            inOrder = window.File1->model().bytes(i) == QByteArray::fromStdString(bare::nameOfKey(keys[size_t(i)]));
        expect(inOrder, "the refused list does not begin with the first 10,001 names in order");
    }
    expect(takeShownMessages().isEmpty(), "the window showed a message");
    return g_clean ? 0 : 1;
}
