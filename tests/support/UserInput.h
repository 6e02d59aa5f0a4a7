#pragma once

#include <QString>

#include <functional>

class QWidget;

// Input as a person gives it: real key events, and pastes through the clipboard.

// Types text into widget one character at a time: printable ASCII as the keyboard sends
// it (QTest's key for the character and the character as its text), anything else as a
// key event that carries the character (a whole surrogate pair in one event).
void typeText(QWidget *widget, const QString &text);

// Puts text on the clipboard and presses Ctrl+V in widget.
void pasteText(QWidget *widget, const QString &text);

// Processes events until done() holds or about five seconds have passed; whether it held.
// Assert on the result: a Qt Test macro inside a GoogleTest test reports to nobody.
bool waitUntil(const std::function<bool()> &done, int milliseconds = 5000);
