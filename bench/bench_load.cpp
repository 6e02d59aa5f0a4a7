// Times a folder load with its page, a keystroke in the filter box and Page Down, at 1,000 and
// 10,000 files, against a bare listing (getdents through readdir) sorted naturally with
// std::sort in the same run. Prints medians in milliseconds.
#include "BenchTiming.h"

#include "main_window/FileList.h"
#include "main_window/FolderChooser.h"
#include "main_window/NameBox.h"
#include "main_window/frmMain.h"
#include "names/NameCodec.h"
#include "names/NaturalOrder.h"
#include "platform/MessageBox.h"
#include "platform/Volumes.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

using namespace tolvane;

namespace {

void makeFolder(const QString &path, int files)
{
    QDir().mkpath(path);
    for (int i = 0; i < files; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/track %05d - artist.mp3", (i * 7919) % files + 1);
        const QByteArray full = QFile::encodeName(path) + name;
        ::close(::open(full.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
}

// The bare job: list the folder and sort it naturally.
size_t bareListing(const QString &path)
{
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    std::vector<QString> names;
    while (dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.')
            names.push_back(decodeFileName(entry->d_name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return naturalCompare(a, b) < 0; });
    return names.size();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;

    QTemporaryDir place;
    setVolumeProvider(std::make_shared<FixedVolumeProvider>(QList<Volume>{{place.path(), QStringLiteral("Bench")}}));
    QDir::setCurrent(place.path());
    frmMain window;

    std::printf("%-8s %12s %12s %8s %14s %12s\n", "files", "bare (ms)", "load (ms)", "ratio",
                "keystroke (ms)", "page (ms)");
    for (const int files : {1000, 10000}) {
        const QString one = place.path() + QStringLiteral("/one%1").arg(files);
        const QString two = place.path() + QStringLiteral("/two%1").arg(files);
        makeFolder(one, files);
        makeFolder(two, files);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

        // The bare listing and the load take turns, so that a drift in the machine's speed
        // touches both alike; the ratio is the median of the ratios of each pair.
        std::vector<double> bareTimes, loadTimes, ratios;
        for (int i = 0; i < runs; ++i) {
            const QString &folder = i % 2 ? two : one;
            const double b = timeMs([&] { bareListing(folder); });
            // Opening a folder runs the whole load and its page (the folder chooser's change).
            const double l = timeMs([&] { window.Dir1->setPath(folder); });
            bareTimes.push_back(b);
            loadTimes.push_back(l);
            ratios.push_back(l / b);
        }
        const double bare = median(bareTimes);
        const double load = median(loadTimes);
        const double ratio = median(ratios);
        int keystrokes = 0;
        const double keystroke = medianMs(runs, [&] {
            window.txtType->setText(keystrokes++ % 2 ? QStringLiteral("*.mp3") : QStringLiteral("*.mp"));
        });
        window.txtType->setText(QStringLiteral("*"));
        window.vscOffset->setValue(0);
        const double page = medianMs(runs, [&] {
            QTest::keyClick(window.txtNewNames, Qt::Key_PageDown);
        });
        std::printf("%-8d %12.3f %12.3f %8.2f %14.3f %12.3f\n", files, bare, load, ratio,
                    keystroke, page);
        if (!takeShownMessages().isEmpty())
            std::printf("  (the window showed a message: the figures above are not clean)\n");
    }
    // A folder far over the limit is refused after one listing, with one box.
    {
        const QString huge = place.path() + QStringLiteral("/huge");
        makeFolder(huge, 100000);
        queueMessageAnswer(MessageAnswer::Ok);
        const double refused = timeMs([&] { window.Dir1->setPath(huge); });
        const QList<ShownMessage> shown = takeShownMessages();
        std::printf("100000 files: refused in %.1f ms with %lld box(es), %d names in the table\n",
                    refused, static_cast<long long>(shown.size()), int(window.NameCount));
    }
    return 0;
}
