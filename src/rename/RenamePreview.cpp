#include "rename/RenamePreview.h"

#include "names/NameCodec.h"
#include "rename/NameRules.h"

#include <QHash>

namespace tolvane {

namespace {

FailReason reasonFor(NameRule rule)
{
    switch (rule) {
    case NameRule::Fits:
        return FailReason::None;
    case NameRule::Empty:
        return FailReason::Empty;
    case NameRule::DotName:
        return FailReason::DotName;
    case NameRule::HoldsSlash:
        return FailReason::HoldsSlash;
    case NameRule::HoldsNul:
        return FailReason::HoldsNul;
    case NameRule::TooLong:
        return FailReason::TooLong;
    }
    return FailReason::None;
}

} // namespace

std::vector<RowPrediction> predictPass(int count, const std::function<RenameRow(int row)> &rowAt,
                                       const QSet<QByteArray> &folderEntries)
{
    std::vector<RowPrediction> result(size_t(std::max(count, 0)));
    // The folder as the pass leaves it so far: the entries it began with, less the names
    // renamed away, plus the names given.
    QSet<QByteArray> freed;
    QHash<QByteArray, int> given;
    QHash<QByteArray, int> listedRow; // built at the first name found taken
    const auto taken = [&](const QByteArray &name) {
        return given.contains(name) || (folderEntries.contains(name) && !freed.contains(name));
    };

    for (int i = 0; i < count; ++i) {
        const RenameRow row = rowAt(i);
        RowPrediction &prediction = result[size_t(i)];
        if (row.current == row.newName)
            continue;
        const QByteArray target = encodeFileName(row.newName);
        if (const NameRule rule = checkName(target); rule != NameRule::Fits) {
            prediction = {RowForecast::Fail, reasonFor(rule)};
            continue;
        }
        // By exact bytes, as the pass renames: a change of letter case alone finds its new
        // name free (unless another file holds exactly that name).
        if (taken(target)) {
            FailReason reason = FailReason::TakenByUnlisted;
            if (given.contains(target)) {
                reason = FailReason::TakenByEarlierRow;
            } else {
                if (listedRow.isEmpty()) {
                    for (int j = 0; j < count; ++j)
                        listedRow.insert(rowAt(j).currentBytes, j);
                }
                if (listedRow.contains(target))
                    reason = FailReason::TakenByListedFile;
            }
            prediction = {RowForecast::Fail, reason};
            continue;
        }
        prediction.forecast = RowForecast::Rename;
        freed.insert(row.currentBytes);
        given.insert(target, i);
    }
    return result;
}

QString failReasonText(FailReason reason)
{
    switch (reason) {
    case FailReason::None:
        return {};
    case FailReason::TakenByListedFile:
        return QStringLiteral("name taken by another file in this folder");
    case FailReason::TakenByEarlierRow:
        return QStringLiteral("two files are given this name; the first in the list gets it");
    case FailReason::TakenByUnlisted:
        return QStringLiteral("name taken by a file that the filter hides, a dot file or a folder");
    case FailReason::Empty:
        return QStringLiteral("the name is empty");
    case FailReason::DotName:
        return QStringLiteral("names cannot be . or ..");
    case FailReason::HoldsSlash:
        return QStringLiteral("names cannot contain /");
    case FailReason::HoldsNul:
        return QStringLiteral("names cannot contain the NUL character");
    case FailReason::TooLong:
        return QStringLiteral("longer than the file system allows (255 bytes)");
    }
    return {};
}

} // namespace tolvane
