// A bare renamer, the floor for the whole-process figures: puts a prefix before the name of
// every regular file (no dot files) of the current folder with renameat2(RENAME_NOREPLACE),
// listing the folder once with getdents64. Usage: bare_rename PREFIX
#include "BareFloors.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_rename PREFIX\n");
        return 2;
    }
    const std::string prefix = argv[1];
    std::vector<std::string> names;
    if (!bare::readFolder(".", [&names](const char *name, unsigned char type) {
            if (name[0] != '.' && type == DT_REG)
                names.emplace_back(name);
        }))
        return 1;
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int failures = 0;
    for (const std::string &name : names)
        failures += ::renameat2(fd, name.c_str(), fd, (prefix + name).c_str(), RENAME_NOREPLACE) != 0;
    ::close(fd);
    return failures == 0 ? 0 : 1;
}
