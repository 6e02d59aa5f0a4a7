#include "platform/SystemVolumeProvider.h"

#include "names/NameCodec.h"
#include "platform/FolderListing.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>

#include <array>
#include <cstdlib>

namespace tolvane {

namespace {

// Mountinfo writes space, tab, newline and backslash in paths as a backslash and three octal
// digits ("\040").
QByteArray unescapeOctal(QByteArrayView field)
{
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1])
            && isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            out += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3)
                         | (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// udev names the links in /dev/disk/by-label with "\x20" for each byte that is unsafe in a
// link name, a space for example.
QByteArray unescapeHex(QByteArrayView name)
{
    const auto hexValue = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    QByteArray out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x'
            && hexValue(name[i + 2]) >= 0 && hexValue(name[i + 3]) >= 0) {
            out += char((hexValue(name[i + 2]) << 4) | hexValue(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

// The path a link or device name finally stands for; empty when it does not exist.
QByteArray canonicalPath(const QByteArray &path)
{
    char *resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    QByteArray result(resolved);
    std::free(resolved);
    return result;
}

// Device path (resolved) to file system label.
QHash<QByteArray, QString> readLabels(const QString &labelFolder)
{
    QHash<QByteArray, QString> labels;
    const QByteArray folder = encodeFileName(labelFolder) + '/';
    const FolderListing listing = listFolder(labelFolder);
    for (const FolderEntry &entry : listing.entries) {
        const QByteArrayView name = listing.bytes(entry);
        const QByteArray device = canonicalPath(folder + name.toByteArray());
        const QString label = decodeFileName(unescapeHex(name));
        if (!device.isEmpty() && !label.isEmpty())
            labels.insert(device, label);
    }
    return labels;
}

struct Mount {
    QString point;
    QByteArray type;
    QByteArray source;
};

// The fields of a mountinfo line are: id, parent id, major:minor, root, mount point,
// options, optional fields ended by "-", then file system type, source and super options.
QList<Mount> parseMountInfo(const QByteArray &text)
{
    QList<Mount> mounts;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 10)
            continue;
        const qsizetype dash = fields.indexOf(QByteArrayLiteral("-"), 6);
        if (dash < 0 || dash + 2 >= fields.size())
            continue;
        const QByteArray point = unescapeOctal(fields.at(4));
        if (!point.startsWith('/'))
            continue;
        mounts.append(Mount{decodeFileName(point), fields.at(dash + 1),
                            unescapeOctal(fields.at(dash + 2))});
    }
    return mounts;
}

// File systems the kernel or the desktop makes for itself; they hold no user files.
bool isPseudoFileSystem(const QByteArray &type)
{
    static constexpr std::array<const char *, 27> pseudo{
        "proc",     "sysfs",      "devtmpfs",  "devpts",     "tmpfs",          "cgroup",
        "cgroup2",  "securityfs", "pstore",    "debugfs",    "tracefs",        "mqueue",
        "hugetlbfs", "fusectl",   "configfs",  "binfmt_misc", "autofs",        "bpf",
        "nsfs",     "rpc_pipefs", "efivarfs",  "ramfs",      "squashfs",       "overlay",
        "selinuxfs", "devfs",     "fuse.gvfsd-fuse"};
    if (type == "fuse.portal")
        return true;
    for (const char *name : pseudo) {
        if (type == name)
            return true;
    }
    return false;
}

// Mount points that belong to the system rather than to the user; removable media mounted
// under /run/media are the user's.
bool isSystemPlace(const QString &point)
{
    static const std::array<QString, 6> systemRoots{
        QStringLiteral("/proc"), QStringLiteral("/sys"),  QStringLiteral("/dev"),
        QStringLiteral("/boot"), QStringLiteral("/snap"), QStringLiteral("/var/lib")};
    for (const QString &root : systemRoots) {
        if (pathIsWithin(point, root))
            return true;
    }
    if (pathIsWithin(point, QStringLiteral("/run"))) {
        const QString media = QStringLiteral("/run/media");
        return !(pathIsWithin(point, media) && point != media);
    }
    return false;
}

QString labelOf(const QHash<QByteArray, QString> &labels, const QByteArray &source)
{
    if (labels.isEmpty() || !source.startsWith('/'))
        return {};
    return labels.value(canonicalPath(source));
}

QString lastComponent(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    return name.isEmpty() ? path : name;
}

} // namespace

SystemVolumeProvider::SystemVolumeProvider(QString mountInfoPath, QString labelFolder,
                                           QString homePath)
    : m_mountInfoPath(std::move(mountInfoPath))
    , m_labelFolder(std::move(labelFolder))
    , m_homePath(std::move(homePath))
{
}

QList<Volume> SystemVolumeProvider::volumes() const
{
    const QString home = m_homePath.isEmpty() ? QDir::homePath() : m_homePath;
    const QString root = QStringLiteral("/");

    QList<Mount> mounts;
    QFile file(m_mountInfoPath);
    if (file.open(QIODevice::ReadOnly))
        mounts = parseMountInfo(file.readAll());
    const QHash<QByteArray, QString> labels = mounts.isEmpty() ? QHash<QByteArray, QString>()
                                                               : readLabels(m_labelFolder);

    // A later mount on the same point hides the earlier ones; the map also sorts by root.
    QMap<QString, Mount> visible;
    for (const Mount &mount : std::as_const(mounts))
        visible.insert(mount.point, mount);

    QList<Volume> result;
    result.append(Volume{home, QStringLiteral("Home")});
    if (home != root) {
        QString name = labelOf(labels, visible.value(root).source);
        if (name.isEmpty())
            name = QStringLiteral("File System");
        result.append(Volume{root, name});
    }
    for (const Mount &mount : std::as_const(visible)) {
        if (mount.point == root || mount.point == home || isPseudoFileSystem(mount.type)
            || isSystemPlace(mount.point))
            continue;
        QString name = labelOf(labels, mount.source);
        if (name.isEmpty())
            name = lastComponent(mount.point);
        result.append(Volume{mount.point, name});
    }
    return result;
}

} // namespace tolvane
