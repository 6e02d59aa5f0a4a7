#include "main_window/WindowFonts.h"

#include "main_window/NameBox.h"
#include "names/NameLimits.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

namespace tolvane::WindowFonts {

QFont fixedFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    return font;
}

QFont uiFont()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

void fitPageFont(const QList<QWidget *> &pageWidgets)
{
    NameBox *box = nullptr;
    for (QWidget *widget : pageWidgets) {
        if (auto *candidate = qobject_cast<NameBox *>(widget))
            box = candidate;
    }
    if (!box)
        return;
    const int scrollBar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
    const qreal available = box->height() - scrollBar - 2 * box->document()->documentMargin();

    QFont font = fixedFont();
    for (int pixels = 16; pixels >= 8; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).lineSpacing() * kPageRows <= available)
            break;
    }
    for (QWidget *widget : pageWidgets) {
        QFont own = font;
        own.setUnderline(widget->font().underline());
        widget->setFont(own);
    }
}

} // namespace tolvane::WindowFonts
