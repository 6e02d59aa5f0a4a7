/*
 * Reads a folder's entries in batches with the getdents64 system call into one buffer, then steps
 * through its records; next() refills only once every record is used, and the accessors read the
 * record next() last reached.
 */
#include "platform/DirentReader.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <sys/syscall.h>
#include <unistd.h>

namespace tolvane {

namespace {

// The layout of struct linux_dirent64: d_ino (8 bytes), d_off (8), d_reclen (2), d_type (1),
// then the NUL-terminated name.
constexpr long kReclenOffset = 16;
constexpr long kTypeOffset = 18;
constexpr long kNameOffset = 19;

} // namespace

DirentReader::DirentReader(int fd, int bufferSize)
    : m_fd(fd)
    , m_bufferSize(bufferSize)
    , m_buffer(new char[size_t(bufferSize)])
{
}

bool DirentReader::next()
{
    if (m_offset >= m_filled) {
        const long read = ::syscall(SYS_getdents64, m_fd, m_buffer.get(), m_bufferSize);
        // A return of 0 is the folder's end, so error stays 0.
        if (read <= 0) {
            m_error = read < 0 ? errno : 0;
            m_filled = m_offset = 0;
            return false;
        }
        m_filled = read;
        m_offset = 0;
    }
    const char *record = m_buffer.get() + m_offset;
    m_record = record;
    std::uint16_t length = 0;
    // The length goes through memcpy, which needs no alignment of the record.
    std::memcpy(&length, record + kReclenOffset, sizeof length);
    m_type = static_cast<unsigned char>(record[kTypeOffset]);
    const char *name = record + kNameOffset;
    // strnlen, bounded by the record length, stops at the name's NUL.
    m_name = QByteArrayView(name, qsizetype(::strnlen(name, size_t(length - kNameOffset))));
    m_offset += length;
    return true;
}

quint64 DirentReader::inode() const
{
    quint64 inode = 0;
    // The inode is the record's first eight bytes.
    std::memcpy(&inode, m_record, sizeof inode);
    return inode;
}

} // namespace tolvane
