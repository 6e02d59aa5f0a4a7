#include "platform/RenameJournal.h"

#include "names/DisplayName.h"
#include "names/NameCodec.h"
#include "platform/DirentReader.h"
#include "platform/FileRename.h"
#include "rename/RenamePrompt.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <blkid/blkid.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tolvane {

namespace {

constexpr char kSuffix[] = ".journal";
constexpr qsizetype kHeadBytes = 16 * 1024;
constexpr qsizetype kTailBytes = 64;
constexpr qsizetype kFlushBytes = 64 * 1024;

// File systems whose inode numbers are made up at each mount (FAT, exFAT) or by a FUSE
// program that need not pass on the disk's own: there a file is known by what the disk keeps.
constexpr long kMsdosMagic = 0x4d44;
constexpr long kExfatMagic = 0x2011BAB0;
constexpr long kFuseMagic = 0x65735546;

SysError journalError(int err, const QString &what)
{
    SysError error = errorFromErrno(err);
    error.description = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    return error;
}

bool writeAll(int fd, QByteArrayView bytes, int &err)
{
    while (!bytes.isEmpty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), size_t(bytes.size()));
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        bytes = bytes.sliced(wrote);
    }
    return true;
}

bool syncFolder(const QByteArray &path, int &err)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok)
        err = errno;
    ::close(fd);
    return ok;
}

// Makes the journal's folder and those above it, private to the user.
int makeFolders(const QByteArray &path)
{
    if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST)
        return 0;
    if (errno != ENOENT)
        return errno;
    const qsizetype slash = path.lastIndexOf('/');
    if (slash <= 0)
        return ENOENT;
    if (const int err = makeFolders(path.left(slash)))
        return err;
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

FileIdentity toIdentity(const struct statx &st)
{
    FileIdentity id;
    id.device = quint64(makedev(st.stx_dev_major, st.stx_dev_minor));
    id.inode = st.stx_ino;
    id.size = qint64(st.stx_size);
    id.modifiedNs = qint64(st.stx_mtime.tv_sec) * 1000000000 + st.stx_mtime.tv_nsec;
    if (st.stx_mask & STATX_BTIME)
        id.bornNs = qint64(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec;
    return id;
}

quint64 deviceNumber(unsigned major, unsigned minor)
{
    return (quint64(major) << 32) | minor;
}

// A field of /proc/self/mountinfo, whose spaces and backslashes are written as octal escapes.
QByteArray mountField(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            out.append(char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return out;
}

// The UUID, else the label, that libblkid reads in the superblock of device (a device or an
// image file, which must be readable); empty when it has neither.
QByteArray volumeOnDisk(const QByteArray &device)
{
    QByteArray found;
    blkid_probe probe = blkid_new_probe_from_filename(device.constData());
    if (!probe)
        return found;
    blkid_probe_enable_superblocks(probe, 1);
    blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_UUID | BLKID_SUBLKS_LABEL);
    if (blkid_do_safeprobe(probe) == 0) {
        const char *value = nullptr;
        if (blkid_probe_lookup_value(probe, "UUID", &value, nullptr) == 0 && value && *value)
            found = QByteArray("uuid:") + value;
        else if (blkid_probe_lookup_value(probe, "LABEL", &value, nullptr) == 0 && value && *value)
            found = QByteArray("label:") + value;
    }
    blkid_free_probe(probe);
    return found;
}

// The volume a device holds, by the names udev gives it: its UUID, else its label; where
// udev names nothing (no udev in a container, an image file), what its superblock says;
// else the source it was mounted from. A device alone would take another card put in the
// same reader (or on the same loop device) for the one a pass renamed on.
QByteArray volumeName(const QByteArray &source)
{
    char resolved[PATH_MAX];
    if (!source.startsWith('/') || ::realpath(source.constData(), resolved) == nullptr)
        return source.isEmpty() ? QByteArray() : "source:" + source;
    const QByteArray device(resolved);
    for (const char *kind : {"uuid", "label"}) {
        const QByteArray dir = QByteArray("/dev/disk/by-") + kind;
        const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        DirentReader reader(fd);
        QByteArray found;
        while (found.isEmpty() && reader.next()) {
            const QByteArray link = dir + '/' + reader.name().toByteArray();
            char target[PATH_MAX];
            if (reader.name().startsWith('.') || ::realpath(link.constData(), target) == nullptr)
                continue;
            if (device == target)
                found = QByteArray(kind) + ':' + reader.name().toByteArray();
        }
        ::close(fd);
        if (!found.isEmpty())
            return found;
    }
    if (QByteArray found = volumeOnDisk(device); !found.isEmpty())
        return found;
    return "source:" + device;
}

// The volume of the folder at fd and the folder's place in it, from the mount table.
void findVolume(const struct stat &folder, const QByteArray &folderPath, FolderHere &here)
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray table = file.readAll();
    QByteArray bestPoint;
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 10)
            continue;
        const QList<QByteArray> numbers = f[2].split(':');
        if (numbers.size() != 2
            || deviceNumber(numbers[0].toUInt(), numbers[1].toUInt())
                != deviceNumber(major(folder.st_dev), minor(folder.st_dev)))
            continue;
        const QByteArray root = mountField(f[3]);
        const QByteArray point = mountField(f[4]);
        const bool inside = point == "/" || folderPath == point || folderPath.startsWith(QByteArray(point + '/'));
        if (!inside || point.size() < bestPoint.size())
            continue;
        const qsizetype dash = f.indexOf("-");
        if (dash < 0 || dash + 2 >= f.size())
            continue;
        bestPoint = point;
        here.volume = volumeName(mountField(f[dash + 2]));
        QByteArray rest = point == "/" ? folderPath : folderPath.mid(point.size());
        here.folderInVolume = root == "/" ? rest : root + rest;
        if (here.folderInVolume.isEmpty())
            here.folderInVolume = "/";
    }
}

QByteArray readAt(int fd, qint64 offset, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(size - got), offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

QByteArray readWhole(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    return readAt(fd, 0, qsizetype(st.st_size));
}

// The journal files in dir, oldest first.
QList<QByteArray> journalNames(const QByteArray &dir)
{
    QList<QByteArray> names;
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DirentReader reader(fd);
    while (reader.next()) {
        if (reader.name().endsWith(kSuffix) && !reader.name().startsWith('.'))
            names.append(reader.name().toByteArray());
    }
    ::close(fd);
    std::sort(names.begin(), names.end());
    return names;
}

// Drops the oldest passes past the number kept, never one whose lock is held.
void dropOldPasses(const QByteArray &dir)
{
    const QList<QByteArray> names = journalNames(dir);
    qsizetype excess = names.size() - kJournalPasses;
    for (qsizetype i = 0; i < names.size() && excess > 0; ++i) {
        const QByteArray path = dir + '/' + names[i];
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.constData());
            --excess;
        }
        ::close(fd);
    }
}

bool shouldJudgeByAttributes(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    const long type = long(fs.f_type);
    return type == kMsdosMagic || type == kExfatMagic || type == kFuseMagic;
}

} // namespace

QString journalFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/tolvane");
}

bool identityAt(int folderFd, const QByteArray &name, FileIdentity &identity, bool knownOnly)
{
    struct statx st {};
    const int flags = AT_SYMLINK_NOFOLLOW | (knownOnly ? AT_STATX_DONT_SYNC : 0);
    if (::statx(folderFd, name.constData(), flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return false;
    identity = toIdentity(st);
    return true;
}

FolderHere folderHere(const QString &folderPath)
{
    FolderHere here;
    QByteArray path = encodeFileName(folderPath);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    here.path = path;
    const int fd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return here;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        here.identity = folderIdentity(fd);
        if (shouldJudgeByAttributes(fd)) {
            here.basis = IdentityBasis::Attributes;
            findVolume(st, path, here);
        }
    }
    ::close(fd);
    return here;
}

bool passOfFolder(const PassJournal &head, const FolderHere &folder)
{
    if (head.basis == IdentityBasis::Inode || folder.basis == IdentityBasis::Inode)
        return head.basis == folder.basis && head.folderDevice == folder.identity.device
            && head.folderInode == folder.identity.inode && head.folderPath == folder.path;
    return !head.volume.isEmpty() && head.volume == folder.volume && head.folderInVolume == folder.folderInVolume;
}

// --- Writing a pass ---------------------------------------------------------------------

JournalWriter::~JournalWriter()
{
    if (m_fd >= 0) {
        flush();
        ::close(m_fd);
    }
}

namespace {
bool g_offForBenchmarks = false;
} // namespace

void setJournalOffForBenchmarks(bool off)
{
    g_offForBenchmarks = off;
}

SysError JournalWriter::begin(const QString &journalDir, const QString &folderPath, const FolderIdentity &expected,
                              const std::vector<PlannedRename> &rows)
{
    if (g_offForBenchmarks)
        return {};
    const QString failedToWrite = QStringLiteral("The journal of renames could not be written in ") + journalDir;
    FolderHere here = folderHere(folderPath);
    // A folder that is not the one listed renames nothing (every row fails): nothing to keep.
    if (expected != FolderIdentity{} && !isListedFolder(expected, here.identity))
        return {};

    PassJournal pass;
    pass.pid = ::getpid();
    // Files are stamped from this clock or its coarse copy, which lags it: every file of the
    // pass was born before this, so one born after it has taken the place of one of them.
    timespec started {};
    ::clock_gettime(CLOCK_REALTIME, &started);
    pass.startedNs = qint64(started.tv_sec) * 1000000000 + started.tv_nsec;
    pass.folderPath = here.path;
    pass.folderDevice = here.identity.device;
    pass.folderInode = here.identity.inode;
    pass.basis = here.basis;
    pass.volume = here.volume;
    pass.folderInVolume = here.folderInVolume;
    pass.rows.resize(rows.size());
    {
        QHash<QByteArrayView, int> rowOfName;
        rowOfName.reserve(qsizetype(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            pass.rows[i].oldName = rows[i].oldName;
            pass.rows[i].newName = rows[i].newName;
            rowOfName.insert(rows[i].oldName, int(i));
        }
        const int fd = ::open(here.path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        bool readInodes = false;
        if (fd >= 0 && pass.basis == IdentityBasis::Inode) {
            // The folder's own listing gives each file's inode number, which is all a disk
            // that keeps them needs; one stat checks that this disk lists the numbers stat
            // gives (overlay file systems need not), else every file is looked at.
            DirentReader reader(fd);
            while (reader.next()) {
                const auto found = rowOfName.constFind(reader.name());
                if (found != rowOfName.constEnd()) {
                    FileIdentity &id = pass.rows[size_t(*found)].identity;
                    id.device = here.identity.device;
                    id.inode = reader.inode();
                }
            }
            readInodes = reader.error() == 0;
            if (readInodes && !rows.empty()) {
                FileIdentity first;
                readInodes = !identityAt(fd, rows.front().oldName, first)
                    || (first.inode == pass.rows.front().identity.inode && first.device == here.identity.device);
            }
        }
        if (!readInodes) {
            // Files are looked at one by one. On a FUSE disk each look is a round trip to the
            // file system's process, and looking a name up brings the file's size and times
            // with it; asking for them again, as a plain look does, is a second round trip a
            // file (ntfs-3g: 6,003 requests for 3,000 files, against 3,002). The system keeps
            // a name it has looked up for a moment (a second on ntfs-3g) and then asks again,
            // so only a file changed within that moment can be recorded with its former times,
            // and Undo then leaves it as changed. Taking what the system knows, "Rename files"
            // of 3,000 files on ntfs-3g costs 1.03-1.05 times the command without the journal,
            // against 1.14-1.16 with a plain look, and 1.28-1.34 times the route's bare calls
            // against 1.49-1.53 (two runs of 11 paired rounds each way): 0.90 of the command.
            const bool knownOnly = pass.basis == IdentityBasis::Attributes;
            const int statFd = fd >= 0 ? fd : ::open(here.path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            for (JournalRow &row : pass.rows) {
                if (!identityAt(statFd, row.oldName, row.identity, knownOnly))
                    row.identity = {};
            }
            if (statFd != fd && statFd >= 0)
                ::close(statFd);
        }
        if (fd >= 0)
            ::close(fd);
    }

    const QByteArray dir = encodeFileName(journalDir);
    if (const int err = makeFolders(dir))
        return journalError(err, failedToWrite);
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    qint64 stamp = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    QByteArray path;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt, ++stamp) {
        m_id = QByteArray::number(stamp).rightJustified(19, '0') + '-' + QByteArray::number(pass.pid);
        path = dir + '/' + m_id + kSuffix;
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return journalError(errno, failedToWrite);
    }
    if (fd < 0)
        return journalError(EEXIST, failedToWrite);
    ::flock(fd, LOCK_EX);
    int err = 0;
    if (!writeAll(fd, planText(pass), err) || ::fsync(fd) != 0 || !syncFolder(dir, err)) {
        if (err == 0)
            err = errno;
        ::unlink(path.constData());
        ::close(fd);
        return journalError(err, failedToWrite);
    }
    m_fd = fd;
    m_path = decodeFileName(path);
    m_renamed = 0;
    dropOldPasses(dir);
    return {};
}

void JournalWriter::flush()
{
    int err = 0;
    if (m_fd >= 0 && !m_buffer.isEmpty())
        writeAll(m_fd, m_buffer, err);
    m_buffer.clear();
}

void JournalWriter::renamed(int row)
{
    if (m_fd < 0)
        return;
    ++m_renamed;
    m_buffer += outcomeLine("ok", row);
    if (m_buffer.size() >= kFlushBytes)
        flush();
}

void JournalWriter::failed(int row, int number)
{
    if (m_fd < 0)
        return;
    m_buffer += outcomeLine("fail", row, number != 0 ? number : 1);
    if (m_buffer.size() >= kFlushBytes)
        flush();
}

void JournalWriter::held(const QByteArray &name, quint64 device, quint64 inode)
{
    if (m_fd < 0)
        return;
    m_buffer += "hold " + QByteArray::number(device) + ' ' + QByteArray::number(inode) + ' ' + escapeName(name) + '\n';
    flush(); // a crash right after must not lose it: no sync, the system keeps what was written
}

void JournalWriter::released(quint64 device, quint64 inode)
{
    if (m_fd < 0)
        return;
    m_buffer += "free " + QByteArray::number(device) + ' ' + QByteArray::number(inode) + '\n';
}

std::function<void(RenameFolder::PlaceholderChange, const RenameFolder::Placeholder &)>
placeholderJournal(JournalWriter &journal)
{
    return [&journal](RenameFolder::PlaceholderChange change, const RenameFolder::Placeholder &placeholder) {
        if (placeholder.isFolder)
            return;
        if (change == RenameFolder::PlaceholderChange::Reserved)
            journal.held(placeholder.name, placeholder.device, placeholder.inode);
        else
            journal.released(placeholder.device, placeholder.inode);
    };
}

void JournalWriter::finish()
{
    if (m_fd < 0)
        return;
    if (m_renamed == 0) {
        // Nothing to undo: the plan goes, under its lock.
        ::unlink(encodeFileName(m_path).constData());
        m_buffer.clear();
    } else {
        m_buffer += outcomeLine("end");
        flush();
    }
    ::close(m_fd);
    m_fd = -1;
}

// --- Reading the journal ----------------------------------------------------------------

JournalIndex::JournalIndex(QString journalDir) : m_dir(std::move(journalDir)) {}

const std::vector<JournalSummary> &JournalIndex::refresh()
{
    const QByteArray dir = encodeFileName(m_dir);
    const QList<QByteArray> names = journalNames(dir);
    QHash<QByteArray, Seen> seen;
    m_list.clear();
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        const QByteArray path = dir + '/' + *name;
        struct stat st {};
        if (::stat(path.constData(), &st) != 0)
            continue;
        const qint64 modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        Seen entry = m_seen.value(*name);
        if (entry.size != qint64(st.st_size) || entry.modifiedNs != modified) {
            entry = {};
            entry.size = qint64(st.st_size);
            entry.modifiedNs = modified;
            JournalSummary &summary = entry.summary;
            summary.path = decodeFileName(path);
            summary.id = name->chopped(int(std::strlen(kSuffix)));
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                summary.fault = QString::fromLocal8Bit(std::strerror(errno));
            } else {
                ParsedJournal head = parseJournalHead(readAt(fd, 0, kHeadBytes));
                summary.fault = head.fault;
                summary.head = std::move(head.pass);
                summary.end = passEndFromTail(
                    readAt(fd, std::max<qint64>(0, entry.size - kTailBytes), kTailBytes));
                ::close(fd);
            }
        }
        seen.insert(*name, entry);
        m_list.push_back(entry.summary);
    }
    m_seen = std::move(seen);
    return m_list;
}

bool journalLocked(const QString &journalPath)
{
    const int fd = ::open(encodeFileName(journalPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

LockedJournal::~LockedJournal()
{
    close();
}

LockedJournal::LockedJournal(LockedJournal &&other) noexcept
    : pass(std::move(other.pass)), id(std::move(other.id)), path(std::move(other.path)), m_fd(other.m_fd),
      m_buffer(std::move(other.m_buffer))
{
    other.m_fd = -1;
}

LockedJournal &LockedJournal::operator=(LockedJournal &&other) noexcept
{
    if (this != &other) {
        close();
        pass = std::move(other.pass);
        id = std::move(other.id);
        path = std::move(other.path);
        m_fd = other.m_fd;
        m_buffer = std::move(other.m_buffer);
        other.m_fd = -1;
    }
    return *this;
}

SysError LockedJournal::open(const JournalSummary &summary)
{
    close();
    const QByteArray encoded = encodeFileName(summary.path);
    const int fd = ::open(encoded.constData(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return journalError(errno, summary.path);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        SysError error = errorFromErrno(EBUSY);
        error.description = summary.path + QStringLiteral(": another window or program is working on this pass");
        return error;
    }
    ParsedJournal parsed = parseJournal(readWhole(fd));
    if (!parsed.fault.isEmpty()) {
        ::close(fd);
        SysError error = errorFromErrno(EINVAL);
        error.description = summary.path + QStringLiteral(": ") + parsed.fault;
        return error;
    }
    m_fd = fd;
    pass = std::move(parsed.pass);
    id = summary.id;
    path = summary.path;
    return {};
}

void LockedJournal::append(const QByteArray &line)
{
    m_buffer += line;
    if (m_buffer.size() >= kFlushBytes)
        flush();
}

void LockedJournal::flush()
{
    int err = 0;
    if (m_fd >= 0 && !m_buffer.isEmpty())
        writeAll(m_fd, m_buffer, err);
    m_buffer.clear();
}

void LockedJournal::close()
{
    if (m_fd < 0)
        return;
    flush();
    ::close(m_fd);
    m_fd = -1;
}

// --- Undo -------------------------------------------------------------------------------

int filesToUndo(const PassJournal &pass)
{
    return int(std::count_if(pass.rows.cbegin(), pass.rows.cend(),
                             [](const JournalRow &row) { return row.state != RowState::AtOld; }));
}

UndoReport undoPass(LockedJournal &journal, const QString &folderPath, const FolderIdentity &expected)
{
    UndoReport report;
    PassJournal &pass = journal.pass;
    report.byAttributes = pass.basis == IdentityBasis::Attributes;
    RenameFolder folder(folderPath, expected);
    if (folder.openError()) {
        report.error = folder.openError();
        return report;
    }
    folder.holdNameChecks(); // one reading of the folder at the end
    const int fd = ::open(encodeFileName(folderPath).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        report.error = errorFromErrno(errno);
        return report;
    }
    journal.append(outcomeLine("undo"));
    journal.flush();
    for (int i = int(pass.rows.size()) - 1; i >= 0; --i) {
        JournalRow &row = pass.rows[size_t(i)];
        if (row.state == RowState::AtOld)
            continue;
        const QString shown = displayName(decodeFileName(row.newName));
        FileIdentity found;
        if (!identityAt(fd, row.newName, found) || !sameFile(row.identity, found, pass.basis, pass.startedNs)) {
            // A pass cut short may not have said whether it renamed this row: if the file is
            // still under its old name, there is nothing to undo.
            if (row.state == RowState::Planned && identityAt(fd, row.oldName, found)
                && sameFile(row.identity, found, pass.basis, pass.startedNs)) {
                row.state = RowState::AtOld;
                journal.append(outcomeLine("back", i));
                continue;
            }
            report.left.append(shown + QStringLiteral(": another program has renamed, replaced or removed it since"));
            journal.append(outcomeLine("skip", i));
            continue;
        }
        const SysError error = folder.rename(row.newName, row.oldName, privateName(journal.id, i, true));
        if (!error) {
            row.state = RowState::AtOld;
            ++report.undone;
            journal.append(outcomeLine("back", i));
            continue;
        }
        FileIdentity atOld;
        if (identityAt(fd, row.oldName, atOld) && !sameFile(row.identity, atOld, pass.basis, pass.startedNs))
            report.left.append(shown + QStringLiteral(": its old name ") + displayName(decodeFileName(row.oldName))
                               + QStringLiteral(" is taken by another file"));
        else
            report.left.append(shown + QStringLiteral(": ") + error.description);
        journal.append(outcomeLine("skip", i));
    }
    for (const RenameFolder::NameNotKept &name : folder.checkNamesOnDisk())
        report.left.append(displayName(decodeFileName(name.asked)) + QStringLiteral(": ") + name.error.description
                           + nowNamedNote(name.error.nowNamed));
    ::close(fd);
    journal.append(outcomeLine("undone"));
    journal.close();
    return report;
}

// --- Recovery ---------------------------------------------------------------------------

namespace {

// Whether name is a private name the rename of this process of old gave a file on its way.
bool privateNameOfProcess(QByteArrayView name, qint64 pid)
{
    const QByteArray prefix = ".tolvane-" + QByteArray::number(pid) + '-';
    return name.startsWith(prefix) && name.endsWith(".tmp");
}

} // namespace

RecoverySurvey surveyPass(const JournalSummary &summary)
{
    RecoverySurvey survey;
    if (SysError error = survey.journal.open(summary)) {
        survey.error = error;
        return survey;
    }
    const PassJournal &pass = survey.journal.pass;
    survey.folderPath = decodeFileName(pass.folderPath);
    const int fd = ::open(pass.folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        survey.error = errorFromErrno(errno);
        survey.error.description = survey.folderPath + QStringLiteral(": ") + survey.error.description;
        return survey;
    }
    std::vector<bool> parked(pass.rows.size(), false);
    std::vector<QByteArray> candidates;
    QSet<QByteArray> listed;
    DirentReader reader(fd);
    while (reader.next()) {
        const QByteArray name = reader.name().toByteArray();
        listed.insert(name);
        const int row = rowOfPrivateName(name, summary.id);
        if (row >= 0 && row < int(pass.rows.size())) {
            parked[size_t(row)] = true;
            survey.parkedRows.push_back(row);
            survey.parkedNames.push_back(name);
        } else if (privateNameOfProcess(name, pass.pid)) {
            candidates.push_back(name);
        }
    }
    // Private names of a rename that numbered them itself: the file is found by its identity.
    for (const QByteArray &name : candidates) {
        FileIdentity found;
        if (!identityAt(fd, name, found))
            continue;
        bool matched = false;
        for (size_t i = 0; i < pass.rows.size() && !matched; ++i) {
            const JournalRow &row = pass.rows[i];
            if (parked[i] || !sameFile(row.identity, found, pass.basis, pass.startedNs))
                continue;
            FileIdentity elsewhere;
            const bool alsoNamed = (identityAt(fd, row.oldName, elsewhere) && sameFile(row.identity, elsewhere, pass.basis, pass.startedNs))
                || (identityAt(fd, row.newName, elsewhere) && sameFile(row.identity, elsewhere, pass.basis, pass.startedNs));
            if (alsoNamed && pass.basis == IdentityBasis::Inode) {
                // A second link to a file that has its name: the link goes, the file stays.
                ::unlinkat(fd, name.constData(), 0);
                matched = true;
                break;
            }
            if (alsoNamed)
                continue;
            parked[i] = true;
            survey.parkedRows.push_back(int(i));
            survey.parkedNames.push_back(name);
            matched = true;
        }
        if (!matched)
            ++survey.leftOver;
    }
    // A rename by hard links cut short between the link and the removal of the old name: the
    // file has both names. One goes in recovery, which loses nothing. Both names are the one
    // file by its number on this mount; that it is the row's file is judged by the basis (on
    // a FUSE disk that keeps links, such as ntfs-3g, by its size and times). Only rows whose
    // two names the folder lists are looked at: on exfat-fuse every look costs in proportion
    // to the folder.
    const bool listedAll = reader.error() == 0;
    for (size_t i = 0; i < pass.rows.size(); ++i) {
        const JournalRow &row = pass.rows[i];
        if (listedAll && !(listed.contains(row.oldName) && listed.contains(row.newName)))
            continue;
        FileIdentity atOld;
        FileIdentity atNew;
        if (!parked[i] && identityAt(fd, row.oldName, atOld) && identityAt(fd, row.newName, atNew)
            && sameFile(row.identity, atOld, pass.basis, pass.startedNs) && atNew.device == atOld.device
            && atNew.inode == atOld.inode) {
            survey.twiceNamedRows.push_back(int(i));
            survey.where.append(displayName(decodeFileName(row.oldName)) + QStringLiteral(" is under both ")
                                + displayName(decodeFileName(row.oldName)) + QStringLiteral(" and ")
                                + displayName(decodeFileName(row.newName)));
        }
    }
    for (size_t k = 0; k < survey.parkedRows.size(); ++k) {
        const JournalRow &row = pass.rows[size_t(survey.parkedRows[k])];
        survey.where.append(displayName(decodeFileName(row.oldName)) + QStringLiteral(" (to be ")
                            + displayName(decodeFileName(row.newName)) + QStringLiteral(") is under ")
                            + displayName(decodeFileName(survey.parkedNames[k])));
    }
    ::close(fd);
    return survey;
}

RecoveryReport recoverPass(RecoverySurvey &survey, bool toNewNames)
{
    RecoveryReport report;
    const PassJournal &pass = survey.journal.pass;
    RenameFolder folder(survey.folderPath);
    // A name reserved by the pass with an empty file of its own, which the file never came
    // to: the placeholder goes, only while it is still empty and still the file it made.
    if (const int dirFd = ::open(encodeFileName(survey.folderPath).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        dirFd >= 0) {
        for (const PassJournal::Held &held : pass.held) {
            struct stat st {};
            if (::fstatat(dirFd, held.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
                && st.st_size == 0 && quint64(st.st_dev) == held.device && quint64(st.st_ino) == held.inode)
                ::unlinkat(dirFd, held.name.constData(), 0);
        }
        ::close(dirFd);
    }
    for (size_t k = 0; k < survey.parkedRows.size(); ++k) {
        const int i = survey.parkedRows[k];
        const JournalRow &row = pass.rows[size_t(i)];
        const QByteArray &first = toNewNames ? row.newName : row.oldName;
        const QByteArray &second = toNewNames ? row.oldName : row.newName;
        if (!folder.rename(survey.parkedNames[k], first)) {
            survey.journal.append(outcomeLine(toNewNames ? "new" : "back", i));
            ++report.putBack;
        } else if (!folder.rename(survey.parkedNames[k], second)) {
            survey.journal.append(outcomeLine(toNewNames ? "back" : "new", i));
            ++report.putBack;
        } else {
            // Both names are taken by now: a visible name of its own, so nothing stays hidden.
            bool placed = false;
            for (int n = 1; n < 100 && !placed; ++n) {
                const QByteArray spare = row.oldName + ".recovered-" + QByteArray::number(n);
                if (!folder.rename(survey.parkedNames[k], spare)) {
                    placed = true;
                    report.left.append(displayName(decodeFileName(row.oldName)) + QStringLiteral(": both names are taken; it is now ")
                                       + displayName(decodeFileName(spare)));
                }
            }
            if (!placed)
                report.left.append(displayName(decodeFileName(survey.parkedNames[k])) + QStringLiteral(": left as it is"));
        }
    }
    // A rename by hard links cut short between the link and the removal of the other name
    // leaves the file under both names (parked or not): the one not wanted goes, which loses
    // nothing, and only while both names are still the one file.
    std::vector<int> mayBeTwiceNamed = survey.twiceNamedRows;
    mayBeTwiceNamed.insert(mayBeTwiceNamed.end(), survey.parkedRows.cbegin(), survey.parkedRows.cend());
    const int fd = ::open(encodeFileName(survey.folderPath).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const int i : mayBeTwiceNamed) {
        if (fd < 0)
            break;
        const JournalRow &row = pass.rows[size_t(i)];
        const QByteArray &drop = toNewNames ? row.oldName : row.newName;
        const QByteArray &keep = toNewNames ? row.newName : row.oldName;
        FileIdentity dropped;
        FileIdentity kept;
        if (identityAt(fd, drop, dropped) && identityAt(fd, keep, kept) && dropped.inode == kept.inode
            && dropped.device == kept.device && sameFile(row.identity, kept, pass.basis, pass.startedNs)
            && ::unlinkat(fd, drop.constData(), 0) == 0)
            survey.journal.append(outcomeLine(toNewNames ? "new" : "back", i));
    }
    if (fd >= 0)
        ::close(fd);
    survey.journal.append(outcomeLine("recovered"));
    survey.journal.close();
    return report;
}

} // namespace tolvane
