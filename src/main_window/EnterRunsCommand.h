#pragma once

#include <QObject>

class QAbstractButton;
class QLineEdit;

namespace tolvane {

// Enter or Return in a panel's box runs the panel's command, as a click on its button does
// (nothing while the button is disabled). A key held down runs it once, not once a repeat.
// Usage: new EnterRunsCommand(txtFind, cmdReplace); it lives as long as the box.
class EnterRunsCommand : public QObject
{
public:
    EnterRunsCommand(QLineEdit *box, QAbstractButton *command);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *m_command;
};

} // namespace tolvane
