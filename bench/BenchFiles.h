#pragma once

// The files the rename benchmarks rename: names as a music folder has them, and a count of
// how many a pass renamed (those that gained a leading "x").

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <dirent.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// "track 00001 - artist.mp3" … up to count.
inline std::vector<std::string> trackNames(int count)
{
    std::vector<std::string> names;
    names.reserve(size_t(count));
    for (int i = 1; i <= count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "track %05d - artist.mp3", i);
        names.emplace_back(name);
    }
    return names;
}

// How many files of the folder start with "x" (renamed) and how many in all, hidden ones
// left out.
inline std::pair<int, int> countRenamed(const QString &path)
{
    int renamed = 0;
    int all = 0;
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return {0, 0};
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        ++all;
        renamed += entry->d_name[0] == 'x';
    }
    ::closedir(dir);
    return {renamed, all};
}

// The type of the file system a path is on, as /proc/self/mounts names it (longest match).
inline QByteArray fileSystemOf(const QString &path)
{
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return "unknown";
    const QByteArray target = QFile::encodeName(path);
    QByteArray best;
    QByteArray type = "unknown";
    for (const QByteArray &line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3)
            continue;
        const QByteArray &point = fields[1];
        const bool within = target == point || target.startsWith(point == "/" ? point : point + '/');
        if (within && point.size() >= best.size()) {
            best = point;
            type = fields[2];
        }
    }
    return type;
}
