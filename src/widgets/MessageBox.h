#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace tolvane {

enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };

// Every message of the program goes through here: a modal QMessageBox with the text, the
// title, the warning icon and OK (or OK and Cancel, OK the default); returns the button.
MessageAnswer showMessage(QWidget *parent, const QString &text, const QString &title,
                          MessageButtons buttons);

// For tests: answers given in turn instead of showing a box. With none queued, the real
// box is shown. Once either function below has been called, every message, answered from
// the queue or not, is recorded.
struct ShownMessage {
    QString text;
    QString title;
    MessageButtons buttons;
};
void queueMessageAnswer(MessageAnswer answer);
void clearMessageAnswers();
QList<ShownMessage> takeShownMessages();

} // namespace tolvane
