/*
 * A disabled button that never takes keyboard focus.
 */
#include "main_window/FillerButton.h"

namespace tolvane {

FillerButton::FillerButton(QWidget *parent) : QPushButton(parent)
{
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace tolvane
