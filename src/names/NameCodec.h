#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tolvane {

// File names are bytes on Linux and need not be UTF-8. Decoding keeps every byte:
// valid UTF-8 becomes its UTF-16 text, and each byte that is not part of valid UTF-8
// (0x80 to 0xFF) becomes the lone surrogate U+DC80 + (byte - 0x80). Encoding reverses
// it exactly, so encodeFileName(decodeFileName(b)) == b for every byte string b.
// A lone surrogate outside U+DC80..U+DCFF (impossible from decoding) encodes as U+FFFD.
QString decodeFileName(QByteArrayView bytes);
QByteArray encodeFileName(const QString &name);
// The same into bytes, whose room is used again: for loops over many names.
void encodeFileName(const QString &name, QByteArray *bytes);

} // namespace tolvane
