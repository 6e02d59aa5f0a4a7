/*
 * Decides whether a byte name can be used on a disk, and makes the key under which a case-folding
 * disk files a name. checkName applies the general rules first and the FAT ones only when the disk
 * rules ask for them. foldedName lowercases a pure-ASCII name itself and sends any other name
 * through decoding, Unicode case folding and re-encoding.
 */
#include "rename/NameRules.h"

#include "names/CaseFold.h"
#include "names/NameCodec.h"

namespace tolvane {

namespace {

// The characters FAT and exFAT refuse in a name: "/" and NUL are refused everywhere.
bool refusedOnFat(unsigned char c)
{
    switch (c) {
    case '"':
    case '*':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
        return true;
    default:
        return c < 0x20;
    }
}

} // namespace

// The first rule broken is the one reported, so "a/b." on a FAT disk gives HoldsSlash, not
// EndsInDotOrSpace.
NameRule checkName(const QByteArray &name, const DiskRules &rules)
{
    if (name.isEmpty())
        return NameRule::Empty;
    if (name.size() <= 2 && (name == "." || name == ".."))
        return NameRule::DotName;
    if (name.contains('/'))
        return NameRule::HoldsSlash;
    if (name.contains('\0'))
        return NameRule::HoldsNul;
    if (name.size() > kMaxNameBytes)
        return NameRule::TooLong;
    if (rules.fatNames) {
        for (const char c : name) {
            if (refusedOnFat(static_cast<unsigned char>(c)))
                return NameRule::RefusedCharacter;
        }
        if (name.endsWith('.') || name.endsWith(' '))
            return NameRule::EndsInDotOrSpace;
    }
    return NameRule::Fits;
}

QString refusedCharacterText()
{
    return QStringLiteral("names on this disk cannot contain \" * : < > ? \\ | or control characters");
}

QString endsInDotOrSpaceText()
{
    return QStringLiteral("names on this disk cannot end in a dot or a space");
}

QByteArray foldedName(QByteArrayView name)
{
    bool ascii = true;
    for (const char c : name)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // "ReadMe.TXT" stays on this path and becomes "readme.txt"; a single byte at 0x80 or above
    // sends the whole name through the Unicode fold below.
    if (ascii) {
        QByteArray folded(name.data(), name.size());
        for (char &c : folded) {
            if (c >= 'A' && c <= 'Z')
                c = char(c + ('a' - 'A'));
        }
        return folded;
    }
    return encodeFileName(foldCase(decodeFileName(name)));
}

} // namespace tolvane
