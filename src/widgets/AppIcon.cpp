#include "widgets/AppIcon.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace tolvane {

QIcon appIcon()
{
    // Read as the PNG it is, told not to guess. An icon made from the file's name, or a
    // reader left to guess, first asks every image format plugin whether it reads the file,
    // loading each of them to ask.
    QImageReader reader(QStringLiteral(":/icons/tolvane-64.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

} // namespace tolvane
