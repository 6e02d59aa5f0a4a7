#include "platform/DiskRulesProbe.h"

#include "names/NameCodec.h"
#include "platform/DirentReader.h"

#include <QFile>

#include <blkid/blkid.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tolvane {

namespace {

// Each ASCII letter of name in the other case; empty when it has none.
QByteArray otherCase(QByteArrayView name)
{
    QByteArray swapped(name.data(), name.size());
    bool letters = false;
    for (char &c : swapped) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - ('a' - 'A'));
            letters = true;
        } else if (c >= 'A' && c <= 'Z') {
            c = char(c + ('a' - 'A'));
            letters = true;
        }
    }
    return letters ? swapped : QByteArray();
}

// Looks up names of the folder spelt in the other case: found without the folder listing that
// spelling, the folder folds case; not found, it keeps it. Unknown when no name tells.
template <typename Names>
std::optional<bool> foldsCase(int folderFd, const Names &names)
{
    constexpr int kTries = 8;
    int tries = 0;
    for (const QByteArrayView name : names) {
        const QByteArray swapped = otherCase(name);
        if (swapped.isEmpty())
            continue;
        if (++tries > kTries)
            break;
        bool listed = false;
        for (const QByteArrayView other : names)
            listed = listed || other == QByteArrayView(swapped);
        if (listed)
            continue; // two files of a folder that keeps case
        struct stat st {};
        if (::fstatat(folderFd, swapped.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            return true;
        if (errno == ENOENT)
            return false;
    }
    return std::nullopt;
}

bool hasFatNames(const QByteArray &fileSystem)
{
    return fileSystem == "vfat" || fileSystem == "msdos" || fileSystem == "exfat";
}

DiskRules rulesFor(int folderFd, const std::optional<bool> &folds)
{
    DiskRules rules;
    rules.foldsCase = folds.value_or(false);
    struct stat self {};
    if (::fstat(folderFd, &self) == 0)
        rules.fatNames = hasFatNames(deviceFileSystem(static_cast<unsigned long long>(self.st_dev)));
    return rules;
}

// The names of a listing, as views.
struct ListingNames {
    const FolderListing &listing;
    struct Iterator {
        const FolderListing *listing;
        std::vector<FolderEntry>::const_iterator at;
        QByteArrayView operator*() const { return listing->bytes(*at); }
        Iterator &operator++() { ++at; return *this; }
        bool operator!=(const Iterator &other) const { return at != other.at; }
    };
    Iterator begin() const { return {&listing, listing.entries.begin()}; }
    Iterator end() const { return {&listing, listing.entries.end()}; }
};

// The file system type of the mount on device, as /proc/self/mountinfo gives it.
QByteArray mountedType(unsigned long long device)
{
    QFile mountinfo(QStringLiteral("/proc/self/mountinfo"));
    if (!mountinfo.open(QIODevice::ReadOnly))
        return {};
    const QByteArray wanted = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    for (const QByteArray &line : mountinfo.readAll().split('\n')) {
        // id parent major:minor root point options [optional fields] - type source options
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || fields.at(2) != wanted)
            continue;
        const qsizetype dash = fields.indexOf("-");
        if (dash >= 0 && dash + 1 < fields.size())
            return fields.at(dash + 1);
    }
    return {};
}

// What udev found on the block device when it appeared, readable by every user.
QByteArray udevType(unsigned long long device)
{
    QFile data(QStringLiteral("/run/udev/data/b%1:%2").arg(major(device)).arg(minor(device)));
    if (!data.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : data.readAll().split('\n')) {
        if (line.startsWith("E:ID_FS_TYPE="))
            return line.mid(int(sizeof("E:ID_FS_TYPE=")) - 1);
    }
    return {};
}

// What libblkid reads in the block device's superblocks (the device must be readable).
QByteArray blkidType(unsigned long long device)
{
    char *devname = blkid_devno_to_devname(static_cast<dev_t>(device));
    if (!devname)
        return {};
    QByteArray type;
    if (blkid_probe probe = blkid_new_probe_from_filename(devname)) {
        blkid_probe_enable_superblocks(probe, 1);
        blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_TYPE);
        const char *value = nullptr;
        if (blkid_do_safeprobe(probe) == 0 && blkid_probe_lookup_value(probe, "TYPE", &value, nullptr) == 0)
            type = value;
        blkid_free_probe(probe);
    }
    std::free(devname);
    return type;
}

} // namespace

QByteArray deviceFileSystem(unsigned long long device)
{
    // A kernel driver names what it mounted; a FUSE driver's mount says only "fuseblk" or
    // "fuse" (or "fuse.<its name>"), and the device itself is asked.
    const QByteArray mounted = mountedType(device);
    if (!mounted.isEmpty() && !mounted.startsWith("fuse"))
        return mounted;
    if (const QByteArray type = udevType(device); !type.isEmpty())
        return type;
    if (const QByteArray type = blkidType(device); !type.isEmpty())
        return type;
    if (mounted.startsWith("fuse."))
        return mounted.mid(5);
    return {};
}

DiskRules learnDiskRules(const QString &path, const FolderListing &listing)
{
    const QByteArray encoded = encodeFileName(path);
    const int fd = ::open(encoded.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat self {};
    DiskRules rules;
    if (::fstat(fd, &self) == 0
        && FolderIdentity{static_cast<unsigned long long>(self.st_dev), static_cast<unsigned long long>(self.st_ino)}
            == listing.identity)
        rules = rulesFor(fd, foldsCase(fd, ListingNames{listing}));
    ::close(fd);
    return rules;
}

DiskRules learnDiskRules(int folderFd)
{
    std::vector<QByteArray> names;
    const int self = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (self >= 0) {
        DirentReader reader(self, 64 * 1024);
        while (reader.next()) {
            if (reader.name() != "." && reader.name() != "..")
                names.push_back(reader.name().toByteArray());
        }
        ::close(self);
    }
    std::vector<QByteArrayView> views(names.begin(), names.end());
    return rulesFor(folderFd, foldsCase(folderFd, views));
}

} // namespace tolvane
