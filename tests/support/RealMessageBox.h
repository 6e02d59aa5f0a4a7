#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// What a test saw on a real message box it answered.
struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool okIsDefault = false;
    Qt::TextFormat format = Qt::AutoText;
};

// Polls until a real message box is the modal widget, notes what it shows and hands it to
// act, which answers it as a user would. Gives up after about five seconds, failing the test
// and closing stray boxes so that it does not hang.
void whenBoxShows(SeenBox &seen, const std::function<void(QMessageBox *)> &act, int triesLeft = 500);
