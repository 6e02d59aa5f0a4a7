#include "main_window/CommandLine.h"
#include "main_window/frmMain.h"
#include "main_window/StartupCheck.h"

#include <QApplication>
#include <QCoreApplication>

#include <optional>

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
    window.show();
    return QApplication::exec();
}
