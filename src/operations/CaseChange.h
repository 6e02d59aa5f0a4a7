#pragma once

#include <QString>

#include <vector>

namespace tolvane {

enum class CaseRule {
    Lower,    // every letter lower case
    Upper,    // every letter upper case
    Title,    // the first letter of every word upper case, every other letter lower
    Sentence, // the first letter of the name upper case, every other letter lower
};

// The name in the case the rule gives, by Unicode's case rules as Qt applies them ("ß" upper
// is "SS"). A word starts at the start of the name or after a space, "-", "_", "(" or "[";
// digits belong to their word, so "01the" keeps its "t" small. A byte that is not UTF-8 (a
// lone surrogate, see NameCodec.h) is kept exactly and is neither a letter nor a word break.
QString changeCase(const QString &name, CaseRule rule);

// changeCase over rows 0 to count - 1.
void changeCaseOfRows(std::vector<QString> &rows, int count, CaseRule rule);

} // namespace tolvane
