#include "app/CommandLine.h"
#include "main_window/frmMain.h"
#include "app/StartupCheck.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>

#include <optional>

namespace {

// For the start-up benchmark (scripts/bench-start): with TOLVANE_EXIT_AFTER_PAINT set, the
// program leaves as soon as its first frame is drawn and shown.
class ExitAfterFirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [] { ::_exit(0); }); // after the frame is flushed
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    // --help and --version answer without a display, before the toolkit looks for one.
    {
        QCoreApplication probe(argc, argv);
        tolvane::answerHelpOrVersion(probe.arguments());
    }
    if (!tolvane::displayAvailable(argv[0]))
        return 1;
    QApplication app(argc, argv);
    // The window class and the Wayland app id are taken when the first window is made.
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setDesktopFileName(QStringLiteral("org.tolvane.Tolvane"));
    // Qt's own options (-style, -platform, ...) are gone from the arguments by now.
    const std::optional<QString> startFolder = tolvane::startFolderArgument(QApplication::arguments());
    if (!startFolder)
        return 1;
    tolvane::frmMain window(*startFolder);
    ExitAfterFirstPaint exitAfterFirstPaint;
    if (qEnvironmentVariableIsSet("TOLVANE_EXIT_AFTER_PAINT"))
        window.installEventFilter(&exitAfterFirstPaint);
    window.show();
    return QApplication::exec();
}
