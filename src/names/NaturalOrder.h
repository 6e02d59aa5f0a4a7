#pragma once

#include <QString>
#include <QStringView>

namespace tolvane {

// Natural order as a person reads it: runs of decimal digits compare by value
// ("track 2" < "track 10"), everything else by case-folded code unit; names equal in
// that order are ordered by their plain code units. Returns <0, 0 or >0.
int naturalCompare(QStringView a, QStringView b);

// The same, for names folded once beforehand with foldCase (CaseFold.h), as a sort of many
// names does: foldedA/foldedB decide, a/b break ties. QString::toCaseFolded gives the same
// folded text except for names with lone surrogates, where the two orders could disagree.
int naturalCompareFolded(QStringView foldedA, QStringView a, QStringView foldedB, QStringView b);

} // namespace tolvane
