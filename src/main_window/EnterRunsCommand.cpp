/*
 * Filters key presses on a line edit so that Return or Enter clicks the given button and the key
 * goes no further. Keys with other modifiers, and all other events, pass on to the box.
 */
#include "main_window/EnterRunsCommand.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

namespace tolvane {

// Parented to the box, so it is deleted along with the box.
EnterRunsCommand::EnterRunsCommand(QLineEdit *box, QAbstractButton *command) : QObject(box), m_command(command)
{
    box->installEventFilter(this);
}

bool EnterRunsCommand::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keypad Enter carries KeypadModifier, which is masked out; Shift or Ctrl with Enter passes
    // through.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (!key->isAutoRepeat())
        m_command->click();
    // Auto-repeats are consumed without a click, so holding the key runs the command only once.
    return true;
}

} // namespace tolvane
