#include "main_window/frmMain.h"
#include "main_window/StartupCheck.h"

#include <QApplication>
#include <QTimer>

#include <unistd.h>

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
    if (!tolvane::displayAvailable(argv[0]))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setDesktopFileName(QStringLiteral("org.tolvane.Tolvane"));
    tolvane::frmMain window;
    ExitAfterFirstPaint exitAfterFirstPaint;
    if (qEnvironmentVariableIsSet("TOLVANE_EXIT_AFTER_PAINT"))
        window.installEventFilter(&exitAfterFirstPaint);
    window.show();
    return QApplication::exec();
}
