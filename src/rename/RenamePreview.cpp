#include "rename/RenamePreview.h"

#include "names/NameCodec.h"
#include "rename/NameRules.h"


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

PassForecast::PassForecast(NameTest inFolder, NameTest isListed)
    : m_inFolder(std::move(inFolder)), m_isListed(std::move(isListed))
{
}

PassForecast::PassForecast(const PassForecast *base)
    : m_inFolder(base->m_inFolder), m_isListed(base->m_isListed), m_base(base),
      m_row(base->m_row)
{
}

int PassForecast::touchedState(const Name &name) const
{
    for (const PassForecast *layer = this; layer; layer = layer->m_base) {
        const auto found = layer->m_touched.constFind(name);
        if (found != layer->m_touched.constEnd())
            return found.value();
    }
    return -2;
}

bool PassForecast::taken(const Name &name) const
{
    const int state = touchedState(name);
    return state == -2 ? m_inFolder(name.bytes) : state != kFreed;
}

RowPrediction PassForecast::next(const RenameRow &row)
{
    const int i = m_row++;
    if (row.current == row.newName)
        return {};
    const Name target(encodeFileName(row.newName));
    if (const NameRule rule = checkName(target.bytes); rule != NameRule::Fits)
        return {RowForecast::Fail, reasonFor(rule)};
    if (taken(target)) {
        FailReason reason = FailReason::TakenByUnlisted;
        if (touchedState(target) >= 0)
            reason = FailReason::TakenByEarlierRow;
        else if (m_isListed(target.bytes))
            reason = FailReason::TakenByListedFile;
        return {RowForecast::Fail, reason};
    }
    m_touched.insert(Name(row.currentBytes), kFreed);
    m_touched.insert(target, i);
    return {RowForecast::Rename, FailReason::None};
}

std::vector<RowPrediction> predictPass(int count, const std::function<RenameRow(int row)> &rowAt,
                                       const QSet<QByteArray> &folderEntries)
{
    std::vector<RenameRow> rows;
    rows.reserve(size_t(std::max(count, 0)));
    QSet<QByteArray> listed;
    for (int i = 0; i < count; ++i) {
        rows.push_back(rowAt(i));
        listed.insert(rows.back().currentBytes);
    }
    PassForecast forecast([&folderEntries](const QByteArray &name) { return folderEntries.contains(name); },
                          [&listed](const QByteArray &name) { return listed.contains(name); });
    std::vector<RowPrediction> result;
    result.reserve(rows.size());
    for (const RenameRow &row : rows)
        result.push_back(forecast.next(row));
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
