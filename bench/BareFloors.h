#pragma once

// The bare programs the benchmarks measure Tolvane against, written here on their own: they
// share no code with Tolvane. They do the least any program must do for the same job.

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace bare {

struct LinuxDirent64 {
    unsigned long long d_ino;
    long long d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

// Calls onEntry(name, type) for every entry of the folder but "." and "..", read with
// getdents64 in 32 KiB blocks. False when the folder cannot be read.
template <typename OnEntry>
bool readFolder(const char *path, OnEntry onEntry)
{
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    alignas(8) char buffer[32768];
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (got <= 0) {
            ::close(fd);
            return got == 0;
        }
        for (long at = 0; at < got;) {
            LinuxDirent64 entry;
            std::memcpy(&entry, buffer + at, offsetof(LinuxDirent64, d_name));
            const char *name = buffer + at + offsetof(LinuxDirent64, d_name);
            at += entry.d_reclen;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            onEntry(name, entry.d_type);
        }
    }
}

// How many entries the folder holds: the least any program that looks at a folder does.
inline size_t countEntries(const char *path)
{
    size_t count = 0;
    readFolder(path, [&count](const char *, unsigned char) { ++count; });
    return count;
}

// A sort key for natural order, built once per name so that sorting is plain byte
// comparison: letters folded to lower case (ASCII), every run of digits written as its
// length and its digits without leading zeros, then a zero byte and the name itself so that
// names that read alike still differ.
inline std::string naturalKey(const char *name)
{
    std::string key;
    const size_t length = std::strlen(name);
    key.reserve(2 * length + 4);
    for (size_t i = 0; i < length;) {
        const char c = name[i];
        if (c >= '0' && c <= '9') {
            size_t start = i;
            while (start < length && name[start] == '0')
                ++start;
            size_t end = start;
            while (end < length && name[end] >= '0' && name[end] <= '9')
                ++end;
            key += '0';
            key += char(end - start);
            key.append(name + start, end - start);
            i = end;
            continue;
        }
        key += (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
        ++i;
    }
    key += '\0';
    key.append(name, length);
    return key;
}

// The regular files of a folder (no dot files) in natural order, as keys holding the names.
inline std::vector<std::string> sortedFiles(const char *path)
{
    std::vector<std::string> keys;
    readFolder(path, [&keys](const char *name, unsigned char type) {
        if (name[0] != '.' && type == DT_REG)
            keys.push_back(naturalKey(name));
    });
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The name a key was built from.
inline std::string nameOfKey(const std::string &key)
{
    return key.substr(key.rfind('\0') + 1);
}

} // namespace bare
