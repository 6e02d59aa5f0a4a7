#pragma once

#include <QByteArrayView>

#include <memory>

namespace tolvane {

// Walks the entries of an open folder with the getdents64 system call, many entries to a
// read, without copying names: name() points into the reader's buffer until the next call.
class DirentReader
{
public:
    // fd stays owned by the caller; the reader only reads from it.
    explicit DirentReader(int fd, int bufferSize = 256 * 1024);

    // Moves to the next entry ("." and ".." included); false at the end or on an error.
    bool next();

    // The current entry: its name without the terminating NUL (which follows it in the
    // buffer, so name().data() can be passed to system calls) and its DT_ type.
    QByteArrayView name() const { return m_name; }
    unsigned char type() const { return m_type; }
    // The inode number the folder lists for the current entry.
    quint64 inode() const;

    // The errno of a failed read, 0 when the folder was read to its end.
    int error() const { return m_error; }

private:
    int m_fd;
    int m_bufferSize;
    std::unique_ptr<char[]> m_buffer;
    long m_filled = 0;
    long m_offset = 0;
    const char *m_record = nullptr;
    QByteArrayView m_name;
    unsigned char m_type = 0;
    int m_error = 0;
};

} // namespace tolvane
