#pragma once

#include <QLabel>

namespace tolvane {

class NameBox;

// The ">" column between the name boxes: its caption is 21 ">" characters, and it draws
// each one on the baseline of the matching line of the New Names box, so they stay in line
// whatever the font.
class PageGutter : public QLabel
{
    Q_OBJECT

public:
    PageGutter(NameBox *lines, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NameBox *m_lines;
};

} // namespace tolvane
