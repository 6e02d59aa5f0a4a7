#include "widgets/MessageBox.h"

#include <QMessageBox>
#include <QQueue>

namespace tolvane {

namespace {

// Messages are shown from the GUI thread only, so these need no lock.
QQueue<MessageAnswer> &queuedAnswers()
{
    static QQueue<MessageAnswer> answers;
    return answers;
}

QList<ShownMessage> &shownMessages()
{
    static QList<ShownMessage> messages;
    return messages;
}

// Messages are recorded only once a test has asked for them, so that a long session of
// the program does not keep every message it ever showed.
bool g_recording = false;

} // namespace

MessageAnswer showMessage(QWidget *parent, const QString &text, const QString &title,
                          MessageButtons buttons)
{
    if (g_recording)
        shownMessages().append(ShownMessage{text, title, buttons});
    if (!queuedAnswers().isEmpty())
        return queuedAnswers().dequeue();

    const bool withCancel = buttons == MessageButtons::OkCancel;
    QMessageBox box(QMessageBox::Warning, title, text,
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, parent);
    // Names are shown as typed: a "<" in a file name must not start a tag.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

void queueMessageAnswer(MessageAnswer answer)
{
    g_recording = true;
    queuedAnswers().enqueue(answer);
}

void clearMessageAnswers()
{
    queuedAnswers().clear();
}

QList<ShownMessage> takeShownMessages()
{
    g_recording = true;
    return std::exchange(shownMessages(), {});
}

} // namespace tolvane
