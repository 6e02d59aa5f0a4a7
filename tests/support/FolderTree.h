#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Everything under a folder, read from the disk itself (dot files included), sorted: "sub/"
// for a folder and "name = contents" for a file. Tests give every file its original name as
// contents, so "b.txt = a.txt" is the file that was a.txt, and a lost or overwritten file
// shows.
QStringList tree(const QString &folder);

// A file's contents read by path bytes; "<unreadable>" when it cannot be read.
QByteArray readFile(const QByteArray &path);
