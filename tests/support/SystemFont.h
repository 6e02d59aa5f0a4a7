#pragma once

#include <QApplication>
#include <QFont>

// The system font at another size for as long as it lives, as the desktop's font setting
// gives it to the program: the application's font, which every window takes its sizes from.
class SystemFontSize
{
public:
    explicit SystemFontSize(qreal points) : m_saved(QApplication::font())
    {
        QFont font = m_saved;
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    ~SystemFontSize() { QApplication::setFont(m_saved); }
    SystemFontSize(const SystemFontSize &) = delete;
    SystemFontSize &operator=(const SystemFontSize &) = delete;

private:
    QFont m_saved;
};
