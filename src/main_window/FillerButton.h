#pragma once

#include <QPushButton>

namespace tolvane {

// A blank, disabled button that only fills a corner of the window; assistive tools are told
// it is empty space rather than an unnamed button.
class FillerButton : public QPushButton
{
    Q_OBJECT

public:
    explicit FillerButton(QWidget *parent = nullptr);
};

} // namespace tolvane
