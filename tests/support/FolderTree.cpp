/*
 * Lists a folder tree straight from the disk with POSIX calls, so test expectations do not rest on
 * the code under test. walk recurses through each folder, turning each name and each file's
 * contents into text with decodeFileName; tree sorts the result, and readFile reads a file whole
 * in 4096-byte pieces.
 */
#include "FolderTree.h"

#include "names/NameCodec.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tolvane;

QByteArray readFile(const QByteArray &path)
{
    QByteArray data;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    // A marker instead of a failure keeps the entry in the listing.
    if (fd < 0)
        return "<unreadable>";
    char buffer[4096];
    // Stops at end of file or on a read error, keeping what was read so far.
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        data.append(buffer, got);
    ::close(fd);
    return data;
}

namespace {

void walk(const QByteArray &folder, const QString &prefix, QStringList &out)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir) {
        // Records a test failure but goes on, so the rest of the tree still shows.
        ADD_FAILURE() << "cannot read " << folder.constData();
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray full = folder + '/' + name;
        const QString shown = prefix + decodeFileName(name);
        struct stat st {};
        // lstat, so a link to a folder is not entered and cannot loop.
        if (::lstat(full.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            out.append(shown + QLatin1Char('/'));
            walk(full, shown + QLatin1Char('/'), out);
        } else {
            out.append(shown + QStringLiteral(" = ") + decodeFileName(readFile(full)));
        }
    }
    ::closedir(dir);
}

} // namespace

QStringList tree(const QString &folder)
{
    QStringList out;
    walk(encodeFileName(folder), {}, out);
    // Sorted because readdir gives entries in no fixed order.
    out.sort();
    return out;
}
