#pragma once

#include <QString>
#include <QStringList>

// Names numbered from 1 with five digits: numbered("f%1.txt", 3) gives f00001.txt … f00003.txt.
QStringList numbered(const QString &format, int count);

// Lines padded with empty lines to a whole page (21 lines): a shorter text would put its
// last line in the page's last row.
QStringList padded(QStringList lines, int total = 21);
