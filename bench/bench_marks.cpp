// Times a keystroke in the New Names box at 10,000 files with the marks beside the page worked
// out (the rename pass run dry over every row), the window shown and painted offscreen, in
// paired rounds against the same keystroke in a bare 21-line QPlainTextEdit; once with no
// row changed and once with every row to be renamed (numbers added), the costliest case.
// A frame is 16 ms. Usage: bench_marks [rounds] (default 21).
#include "BenchPlace.h"
#include "BenchTiming.h"

#include "main_window/NameBox.h"
#include "main_window/PageGutter.h"
#include "main_window/frmMain.h"
#include "platform/Volumes.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <cstdlib>

using namespace tolvane;

int main(int argc, char **argv)
{
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);
    const int rounds = benchRounds(argc, argv, 21);

    const BenchPlace place;
    const QByteArray base = QFile::encodeName(place.path());
    for (int i = 1; i <= 10000; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/track %05d - artist.mp3", i);
        createEmptyFile(base + name);
    }
    frmMain window;
    showAndWait(window, "window");

    QPlainTextEdit box;
    box.setFont(window.txtNewNames->font());
    box.resize(window.txtNewNames->size());
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.setPlainText(window.txtNewNames->toPlainText());
    showAndWait(box, "bare box");

    std::printf("%d paired rounds at 10,000 files, the window shown offscreen (%s)\n\n", rounds,
                qPrintable(QApplication::platformName()));
    printPairedHeader();
    // Each round types a letter and takes it back, so the page stays as it was.
    const auto keystroke = [](QWidget *target) {
        return [target] {
            QTest::keyClick(target, Qt::Key_X);
            QApplication::processEvents();
            QTest::keyClick(target, Qt::Key_Backspace);
            QApplication::processEvents();
        };
    };
    window.txtNewNames->setFocus();
    QTest::keyClick(window.txtNewNames, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_End);
    const Paired unchanged = pairedRounds(rounds, keystroke(&box), keystroke(window.txtNewNames));
    printPaired("two keys, no row changed", unchanged);

    window.tabMain->setCurrentIndex(2);
    QTest::mouseClick(window.cmdAddNumbers, Qt::LeftButton);
    if (window.Label5->marks().count(PageGutter::kRename) != 21)
        std::printf("  (the rows were not all marked for renaming: the figures are not clean)\n");
    // On the last page, where every row before the page is part of the forecast.
    window.vscOffset->setValue(window.vscOffset->maximum());
    window.txtNewNames->setFocus();
    QTest::keyClick(window.txtNewNames, Qt::Key_End);
    const Paired renamed = pairedRounds(rounds, keystroke(&box), keystroke(window.txtNewNames));
    printPaired("two keys, last page, every row renamed", renamed);

    // A page move draws the page and works the forecast out again from the first row.
    const auto pageKeys = [](QWidget *target) {
        return [target] {
            QTest::keyClick(target, Qt::Key_PageUp);
            QApplication::processEvents();
            QTest::keyClick(target, Qt::Key_PageDown);
            QApplication::processEvents();
        };
    };
    const Paired paging = pairedRounds(rounds, pageKeys(&box), pageKeys(window.txtNewNames));
    printPaired("Page Up and Down, last page, all renamed", paging);
    std::printf("\none key with its marks: %.2f ms with no row changed, %.2f ms on the last page with every "
                "row renamed; one page key there %.2f ms (a frame is 16 ms)\n",
                unchanged.own() / 2, renamed.own() / 2, paging.own() / 2);
    return 0;
}
