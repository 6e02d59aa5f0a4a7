#include "platform/FolderListing.h"

#include "names/NameCodec.h"
#include "platform/DirentReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tolvane {

namespace {

bool isDotOrDotDot(QByteArrayView name)
{
    return name == ".." || name == ".";
}

// The identity of the folder open at fd, and what statx told of it in self. readable is a
// handle of it that can read (for the generation), or -1 to open one when it is needed.
FolderIdentity identityOf(int fd, int readable, struct statx &self)
{
    FolderIdentity identity;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_SIZE | STATX_BTIME, &self) != 0)
        return identity;
    identity.device = makedev(self.stx_dev_major, self.stx_dev_minor);
    identity.inode = self.stx_ino;
    if (self.stx_mask & STATX_BTIME) {
        identity.born = static_cast<long long>(self.stx_btime.tv_sec) * 1'000'000'000LL + self.stx_btime.tv_nsec;
        identity.bornKnown = true;
        return identity;
    }
    const int handle = readable >= 0 ? readable : ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return identity;
    int generation = 0;
    if (::ioctl(handle, FS_IOC_GETVERSION, &generation) == 0) {
        identity.generation = static_cast<unsigned int>(generation);
        identity.generationKnown = true;
    }
    if (handle != readable)
        ::close(handle);
    return identity;
}

} // namespace

FolderIdentity folderIdentity(int fd)
{
    struct statx self {};
    return identityOf(fd, -1, self);
}

bool isListedFolder(const FolderIdentity &listed, const FolderIdentity &now)
{
    if (listed.device != now.device || listed.inode != now.inode)
        return false;
    if (listed.bornKnown)
        return now.bornKnown && now.born == listed.born;
    if (listed.generationKnown)
        return now.generationKnown && now.generation == listed.generation;
    return true;
}

FolderListing listFolder(const QString &path, bool atDriveRoot)
{
    FolderListing listing;
    const QByteArray encoded = encodeFileName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        listing.error = errorFromErrno(errno, atDriveRoot);
        return listing;
    }
    struct statx self {};
    listing.identity = identityOf(fd, fd, self);
    // The names go into one block as they are read, one allocation for many names. A folder's
    // size is about as many bytes as its entries and their names take on disk (more on
    // most file systems, less on some), so room for that much rarely has to grow. Room
    // that is never written to costs no memory.
    const qsizetype folderBytes = std::clamp<qsizetype>(qsizetype(self.stx_size), 16 * 1024, 16 * 1024 * 1024);
    listing.entries.reserve(size_t(folderBytes / 24));
    listing.names.resize(folderBytes);
    qsizetype used = 0;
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
        if (used + name.size() + 1 > listing.names.size())
            listing.names.resize(std::max(2 * listing.names.size(), used + name.size() + 1));
        char *const at = listing.names.data() + used;
        // A hand-made copy eight bytes at a time measured inside the spread of this one, in
        // paired rounds of whole loads of 10,000 files.
        std::memcpy(at, name.data(), size_t(name.size()));
        at[name.size()] = '\0';
        entry.at = used;
        entry.size = name.size();
        used += name.size() + 1;
        listing.entries.push_back(entry);
    }
    if (reader.error() != 0) {
        listing.entries.clear();
        listing.names.clear();
        listing.error = errorFromErrno(reader.error(), atDriveRoot);
    }
    // What is left past the last name is never touched; it costs no memory the program uses.
    listing.names.truncate(used);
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
