#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <string>

namespace tolvane {

// Natural order as a person reads it: runs of decimal digits compare by value
// ("track 2" < "track 10"), everything else by case-folded code unit; names equal in
// that order are ordered by their plain code units. Returns <0, 0 or >0.
int naturalCompare(QStringView a, QStringView b);

// Sort keys, so that sorting many names compares plain bytes: appends to *key the natural sort
// key of a name folded with foldCase. Keys compared bytewise, the shorter first when one
// begins the other, order names as naturalCompare does, except that names whose keys are
// equal still differ in their code units: compareCodeUnits breaks that tie.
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

} // namespace tolvane
