#include "platform/FolderListing.h"

#include "names/NameCodec.h"
#include "platform/DirentReader.h"

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

namespace {

bool isDotOrDotDot(QByteArrayView name)
{
    return name == ".." || name == ".";
}

} // namespace

FolderListing listFolder(const QString &path, bool atDriveRoot)
{
    FolderListing listing;
    const QByteArray encoded = encodeFileName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        listing.error = errorFromErrno(errno, atDriveRoot);
        return listing;
    }
    struct stat self {};
    if (::fstat(fd, &self) == 0)
        listing.identity = {static_cast<unsigned long long>(self.st_dev),
                            static_cast<unsigned long long>(self.st_ino)};
    // The names go into one block as they are read, one allocation for many names; where
    // each lies is kept aside until the block stops growing.
    struct Place {
        qsizetype at, size;
    };
    std::vector<Place> places;
    places.reserve(1024);
    listing.entries.reserve(1024);
    listing.names.reserve(16 * 1024);
    DirentReader reader(fd);
    while (reader.next()) {
        const QByteArrayView name = reader.name();
        if (isDotOrDotDot(name))
            continue;
        FolderEntry entry;
        switch (reader.type()) {
        case DT_DIR:
            entry.isFolder = true;
            break;
        case DT_REG:
            entry.isFile = true;
            break;
        case DT_LNK:
        case DT_UNKNOWN: {
            // Links count as what they point to; a dangling link is neither. Some file
            // systems give no type at all, and then only a stat tells.
            struct stat st {};
            if (::fstatat(fd, name.data(), &st, 0) == 0) {
                entry.isFolder = S_ISDIR(st.st_mode);
                entry.isFile = S_ISREG(st.st_mode);
            }
            break;
        }
        default:
            break;
        }
        places.push_back({listing.names.size(), name.size()});
        listing.names.append(name.data(), name.size());
        listing.names.append('\0');
        listing.entries.push_back(entry);
    }
    if (reader.error() != 0) {
        listing.entries.clear();
        listing.names.clear();
        listing.error = errorFromErrno(reader.error(), atDriveRoot);
    }
    listing.names.squeeze();
    const char *names = listing.names.constData();
    for (size_t i = 0; i < listing.entries.size(); ++i)
        listing.entries[i].bytes = QByteArray::fromRawData(names + places[i].at, places[i].size);
    ::close(fd);
    return listing;
}

SysError checkFolder(const QString &path, bool atDriveRoot)
{
    const QByteArray encoded = encodeFileName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errorFromErrno(errno, atDriveRoot);
    ::close(fd);
    return {};
}

SysError checkIsFolder(const QString &path)
{
    struct stat st {};
    if (::stat(encodeFileName(path).constData(), &st) != 0)
        return errorFromErrno(errno);
    if (!S_ISDIR(st.st_mode))
        return errorFromErrno(ENOTDIR);
    return {};
}

} // namespace tolvane
