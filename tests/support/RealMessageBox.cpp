/*
 * Finds a real message box as it is shown and answers it. A chain of 10 ms single-shot timers
 * checks the active modal widget until a visible QMessageBox appears, records what it shows in a
 * SeenBox, and then hands it to act. Call it before the code that opens the box, whose own event
 * loop fires the timers.
 */
#include "RealMessageBox.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

void whenBoxShows(SeenBox &seen, const std::function<void(QMessageBox *)> &act, int triesLeft)
{
    // seen is captured by reference, so it must outlive the last timer; act and triesLeft are
    // copied into each retry.
    QTimer::singleShot(10, QCoreApplication::instance(), [&seen, act, triesLeft] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (triesLeft > 0) {
                whenBoxShows(seen, act, triesLeft - 1);
                return;
            }
            ADD_FAILURE() << "no message box was shown";
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *stray = qobject_cast<QMessageBox *>(widget); stray && stray->isVisible())
                    stray->reject();
            }
            return;
        }
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.okIsDefault = box->defaultButton() == box->button(QMessageBox::Ok);
        seen.format = box->textFormat();
        act(box);
    });
}
