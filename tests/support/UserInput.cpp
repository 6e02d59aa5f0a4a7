/*
 * Drives widgets through QTest as a user would: typing sends one key press and release per
 * character, pasting goes through the system clipboard, and waitUntil pumps the event loop while
 * it polls a condition.
 */
#include "UserInput.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QTest>

void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        QString typed(c);
        // A high surrogate takes its low partner with it, so a character outside the BMP goes out
        // as one two-unit text in a single event.
        if (c.isHighSurrogate() && i + 1 < text.size())
            typed += text.at(++i);
        const char32_t code = typed.toUcs4().value(0);
        // Latin-1 letters have keys of their own (upper case); the rest come as text only.
        const Qt::Key key = code < 0x100 ? Qt::Key(QChar(char16_t(code)).toUpper().unicode())
                                         : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, widget, key, typed, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, typed, Qt::NoModifier);
    }
}

void pasteText(QWidget *widget, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

bool waitUntil(const std::function<bool()> &done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Deferred deletes are flushed on each round, so objects scheduled with deleteLater are
        // gone before done() is checked again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
