#include "main_window/frmMain.h"
#include "main_window/StartupCheck.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (!tolvane::displayAvailable(argv[0]))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setDesktopFileName(QStringLiteral("org.tolvane.Tolvane"));
    tolvane::frmMain window;
    window.show();
    return QApplication::exec();
}
