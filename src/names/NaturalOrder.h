#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace tolvane {

// Natural order as a person reads it: runs of decimal digits compare by value
// ("track 2" < "track 10"), everything else by case-folded code unit; names equal in
// that order are ordered by their plain code units. Returns <0, 0 or >0.
int naturalCompare(QStringView a, QStringView b);

// The same, for names folded once beforehand with foldCase (CaseFold.h), as a sort of many
// names does: foldedA/foldedB decide, a/b break ties. QString::toCaseFolded gives the same
// folded text except for names with lone surrogates, where the two orders could disagree.
int naturalCompareFolded(QStringView foldedA, QStringView a, QStringView foldedB, QStringView b);

// Sort keys, so that sorting many names compares plain bytes: appends to *key the natural sort
// key of a name folded with foldCase. Keys compared bytewise, the shorter first when one
// begins the other, order names as naturalCompareFolded does, except that names whose keys
// are equal still differ in their code units: compareNaturalKeys breaks that tie.
// Each code unit is written as two bytes, high byte first; a run of digits as the marker
// "0" (it sorts among the digits, where a digit met by a non-digit compares), its length
// without leading zeros as four bytes, and those digits.
void appendNaturalKey(QStringView folded, std::string *key);

// The same key for a file name given as its bytes, when they are all ASCII: the key of
// foldCase(decodeFileName(name)), built without decoding. Returns false, appending nothing,
// for a name with any other byte.
bool appendNaturalKeyOfAscii(QByteArrayView name, std::string *key);

// Code unit order, the tie-break of naturalCompare.
int compareCodeUnits(QStringView a, QStringView b);

// Orders two names by their keys (appendNaturalKey) as naturalCompare orders the names.
inline int compareNaturalKeys(std::string_view keyA, QStringView a, std::string_view keyB, QStringView b)
{
    const int order = std::memcmp(keyA.data(), keyB.data(), std::min(keyA.size(), keyB.size()));
    if (order != 0)
        return order;
    if (keyA.size() != keyB.size())
        return keyA.size() < keyB.size() ? -1 : 1;
    return compareCodeUnits(a, b);
}

} // namespace tolvane
