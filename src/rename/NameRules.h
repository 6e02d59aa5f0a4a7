#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tolvane {

// The longest name, in bytes, that the file systems of this system keep.
inline constexpr int kMaxNameBytes = 255;

// What a folder's disk does with names beyond the rules of every folder, learnt from the disk
// itself (see the platform's learnDiskRules).
struct DiskRules {
    // Two names that differ only in letter case name one file (FAT, exFAT, casefolded ext4).
    bool foldsCase = false;
    // The names of FAT and exFAT: no " * : < > ? \ | or control characters, and no name that
    // ends in a dot or a space (the kernel's drivers drop trailing dots, so such a rename can
    // succeed and change nothing, and other systems cannot open such names).
    bool fatNames = false;

    bool operator==(const DiskRules &) const = default;
};

enum class NameRule { Fits, Empty, DotName, HoldsSlash, HoldsNul, TooLong, RefusedCharacter, EndsInDotOrSpace };

// Whether name (the bytes a file is to be called) can name a file in a folder: not empty,
// not "." or "..", no "/" and no NUL, and at most 255 bytes; and, on a disk with the names of
// FAT, none of its refused characters and no dot or space at the end. The rename of one file
// and the preview of a pass both ask this, so they refuse the same names.
NameRule checkName(const QByteArray &name, const DiskRules &rules = {});

// Why a name breaks the rules of FAT names, in the words of the marks and the rename's prompt.
QString refusedCharacterText();
QString endsInDotOrSpaceText();

// The key under which a disk that folds case files name: every letter case-folded as Unicode
// folds it, one code point at a time (exFAT's up-case table, which mkfs writes from Unicode's);
// bytes that are not UTF-8 stay as they are. Equal keys for names in ASCII exactly when FAT
// and exFAT take them for one name.
QByteArray foldedName(QByteArrayView name);

} // namespace tolvane
