#include "operations/NameOperations.h"

#include "names/CaseFold.h"

#include <QStringView>

#include <algorithm>
#include <string>

namespace tolvane {

namespace {

// A replacement that keeps producing what it removes (a -> ab) would never end; after this
// many replacements the row is taken to be such a case.
constexpr int kReplaceLimit = 100;

// The first occurrence of find (not empty) in text at or after from, compared by code unit as
// QString::indexOf does. Names are a few dozen code units long, and for them a plain scan
// is quicker than the general string search, which has a cost to set up on every call.
qsizetype indexOfUnits(QStringView text, QStringView find, qsizetype from)
{
    const char16_t *units = text.utf16();
    const char16_t *findUnits = find.utf16();
    const qsizetype findSize = find.size();
    const char16_t first = findUnits[0];
    for (qsizetype at = from, last = text.size() - findSize; at <= last; ++at) {
        if (units[at] == first && std::equal(findUnits + 1, findUnits + findSize, units + at + 1))
            return at;
    }
    return -1;
}

// The replacement loop. It runs on a work buffer that is reused from row to row, and the
// row is written only once at the end, in place when it is not shared with another copy
// and does not grow, so such rows cost no allocation at all.
class RepeatedReplacer
{
public:
    RepeatedReplacer(const QString &find, const QString &replacement)
        : m_find(find), m_replacement(replacement)
    {
    }

    // onGuard runs when the guard trips, before the row is set to its single replacement.
    template <typename OnGuard>
    void apply(QString &row, OnGuard onGuard)
    {
        qsizetype at = indexOfUnits(row, m_find, 0);
        if (at < 0)
            return; // most rows: nothing copied
        const qsizetype first = at;
        const std::size_t findSize = static_cast<std::size_t>(m_find.size());
        m_work.assign(QStringView(row).utf16(), static_cast<std::size_t>(row.size()));
        int count = 0;
        while (at >= 0) {
            if (++count > kReplaceLimit) {
                onGuard();
                row.replace(first, m_find.size(), m_replacement);
                return;
            }
            m_work.replace(static_cast<std::size_t>(at), findSize, QStringView(m_replacement).utf16(),
                           static_cast<std::size_t>(m_replacement.size()));
            // Text before the replaced part is unchanged and held no earlier match, so a new
            // first match can start no earlier than one that overlaps the replacement.
            at = indexOfUnits(m_work, m_find, std::max<qsizetype>(0, at - m_find.size() + 1));
        }
        storeRowUnits(row, m_work);
    }

private:
    const QString &m_find;
    const QString &m_replacement;
    std::u16string m_work;
};

bool replacesNothing(const QString &find, const QString &replacement)
{
    return find.isEmpty() || find == replacement;
}

qsizetype rowsToChange(const std::vector<QString> &rows, int count)
{
    return std::clamp<qsizetype>(count, 0, static_cast<qsizetype>(rows.size()));
}

} // namespace

void storeRowUnits(QString &row, std::u16string_view units)
{
    const auto size = static_cast<qsizetype>(units.size());
    // Only a row that shrinks or keeps its size is reused, so resize never has to grow it.
    if (row.isDetached() && size <= row.size()) {
        row.resize(size);
        std::copy(units.cbegin(), units.cend(), reinterpret_cast<char16_t *>(row.data()));
    } else {
        row = QStringView(units).toString(); // a plain copy: fromUtf16 would drop a leading BOM
    }
}

QString replaceRepeated(const QString &row, const QString &find, const QString &replacement,
                        bool *guardHit)
{
    if (replacesNothing(find, replacement))
        return row;
    QString result = row;
    RepeatedReplacer(find, replacement).apply(result, [guardHit] {
        if (guardHit)
            *guardHit = true;
    });
    return result;
}

void replaceInRows(std::vector<QString> &rows, int count, const QString &find,
                   const QString &replacement, const std::function<void()> &warn)
{
    if (replacesNothing(find, replacement))
        return;
    RepeatedReplacer replacer(find, replacement);
    const qsizetype end = rowsToChange(rows, count);
    for (qsizetype i = 0; i < end; ++i) {
        replacer.apply(rows[i], [&warn] {
            if (warn)
                warn();
        });
    }
}

QString replaceAllIgnoringCase(const QString &row, const QString &find, const QString &replacement)
{
    if (find.isEmpty())
        return row;
    // Folding keeps every code unit in its place, so a match in the folded row is a match at
    // the same place in the row.
    const QString foldedFind = foldCase(find);
    const QString foldedRow = foldCase(row);
    qsizetype at = indexOfUnits(foldedRow, foldedFind, 0);
    if (at < 0)
        return row;
    QString result;
    result.reserve(row.size() + replacement.size());
    qsizetype done = 0;
    while (at >= 0) {
        result.append(QStringView(row).mid(done, at - done));
        result.append(replacement);
        done = at + find.size();
        at = indexOfUnits(foldedRow, foldedFind, done);
    }
    result.append(QStringView(row).mid(done));
    return result;
}

void replaceAllIgnoringCaseInRows(std::vector<QString> &rows, int count, const QString &find,
                                  const QString &replacement)
{
    if (find.isEmpty())
        return;
    const qsizetype end = rowsToChange(rows, count);
    for (qsizetype i = 0; i < end; ++i)
        rows[i] = replaceAllIgnoringCase(rows[i], find, replacement);
}

void setTextOfRows(std::vector<QString> &rows, int count, const QString &text)
{
    if (text.isEmpty())
        return;
    const qsizetype end = rowsToChange(rows, count);
    for (qsizetype i = 0; i < end; ++i)
        rows[i] = text;
}

void addTextToRows(std::vector<QString> &rows, int count, const QString &text, bool before)
{
    if (text.isEmpty())
        return;
    const qsizetype end = rowsToChange(rows, count);
    for (qsizetype i = 0; i < end; ++i) {
        if (before)
            rows[i].prepend(text);
        else
            rows[i].append(text);
    }
}

int numberWidth(int listCount)
{
    return numberWidth(NumberRun{}, listCount);
}

void addNumbersToRows(std::vector<QString> &rows, int count, int listCount, bool leadingZeros,
                      bool before)
{
    addNumbersToRows(rows, count, listCount, leadingZeros, before, NumberRun{});
}

std::optional<qint64> numberBoxValue(const QString &text)
{
    // Leading zeros are allowed ("007" is 7); the value is checked as it grows, so a long
    // run of digits cannot overflow.
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > kNumberBoxLimit)
            return std::nullopt;
    }
    return value;
}

NumberRun numberRun(const QString &startText, const QString &stepText)
{
    NumberRun run;
    run.start = numberBoxValue(startText).value_or(1);
    run.step = numberBoxValue(stepText).value_or(1);
    run.leastWidth = startText.size() > 1 && startText.startsWith(u'0') ? int(startText.size()) : 0;
    return run;
}

int numberWidth(const NumberRun &run, int listCount)
{
    const qint64 next = run.start + qint64(std::max(listCount, 0)) * run.step;
    int width = 1;
    for (qint64 limit = 10; limit <= next; limit *= 10)
        ++width;
    return std::max(width, run.leastWidth);
}

void addNumbersToRows(std::vector<QString> &rows, int count, int listCount, bool leadingZeros,
                      bool before, const NumberRun &run)
{
    const int width = leadingZeros ? numberWidth(run, listCount) : run.leastWidth;
    const qsizetype end = rowsToChange(rows, count);
    for (qsizetype i = 0; i < end; ++i) {
        QString number = QString::number(run.start + qint64(i) * run.step);
        if (number.size() < width)
            number.prepend(QString(width - number.size(), QLatin1Char('0')));
        if (before)
            rows[i].prepend(number);
        else
            rows[i].append(number);
    }
}

} // namespace tolvane
