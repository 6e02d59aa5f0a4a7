/*
 * Predicts what a rename pass does to the rows of one page by running a PassForecast over every
 * row before it and then over the page's own lines. Rows before the page are fed in fixed chunks,
 * each chunk's forecast built on the one before it and kept between calls with copies of the names
 * that made it. Only the leading chunks whose names still match are used again, and the rows past
 * the last whole chunk go into a layer dropped at return.
 */
#include "rename/PageForecast.h"

#include "names/ExtensionSplit.h"

#include <algorithm>

namespace tolvane {

bool PageForecast::stillHolds(const Chunk &chunk, const ForecastTable &table, int from) const
{
    // A row's string is shared with the table until the row is written, so most rows compare
    // by their data pointers alone.
    if (!std::equal(chunk.names.begin(), chunk.names.end(), table.newNames->begin() + from))
        return false;
    return !table.extensions
        || std::equal(chunk.extensions.begin(), chunk.extensions.end(), table.extensions->begin() + from);
}

std::vector<RowPrediction> PageForecast::forecast(const ForecastTable &table, int first,
                                                  const std::vector<QString> &page)
{
    const bool hidden = table.extensions != nullptr;
    // A new list, or extensions being hidden or shown, changes every row's full name, so no kept
    // chunk can be used.
    if (table.listRevision != m_listRevision || hidden != m_hidden) {
        m_chunks.clear();
        m_listRevision = table.listRevision;
        m_hidden = hidden;
    }
    // Example: first 1300 in a table of 5000 rows gives two whole chunks (rows 0-1023) and a tail
    // of rows 1024-1299.
    const int before = std::clamp(first, 0, table.count);
    const size_t wholeChunks = size_t(before / kChunkRows);
    size_t valid = 0;
    // Stops at the first chunk whose rows changed; every later chunk was built on it, so the
    // resize drops it and all after it, along with chunks past the page's start.
    while (valid < std::min(m_chunks.size(), wholeChunks) && stillHolds(m_chunks[valid], table, int(valid) * kChunkRows))
        ++valid;
    m_chunks.resize(valid);

    // Row i given name, with its hidden extension put back.
    const auto feedRow = [&](PassForecast &forecast, int i, const QString &name) {
        return forecast.next(table.current(i), hidden ? joinExtension(name, (*table.extensions)[size_t(i)]) : name,
                             [&] { return table.currentBytes(i); });
    };
    const auto newLayer = [&](const PassForecast *base) {
        return base ? std::make_unique<PassForecast>(base)
                    : std::make_unique<PassForecast>(table.inFolder, table.isListed, table.rules,
                                                    table.inFolderFolded);
    };
    const auto feed = [&](PassForecast &forecast, int from, int to) {
        forecast.reserve(to - from);
        for (int i = from; i < to; ++i)
            feedRow(forecast, i, (*table.newNames)[size_t(i)]);
    };
    while (m_chunks.size() < wholeChunks) {
        const int start = int(m_chunks.size()) * kChunkRows;
        const int end = start + kChunkRows;
        Chunk chunk;
        chunk.forecast = newLayer(m_chunks.empty() ? nullptr : m_chunks.back().forecast.get());
        feed(*chunk.forecast, start, end);
        chunk.names.assign(table.newNames->begin() + start, table.newNames->begin() + end);
        if (hidden)
            chunk.extensions.assign(table.extensions->begin() + start, table.extensions->begin() + end);
        m_chunks.push_back(std::move(chunk));
    }
    // The tail layer sits on the last chunk and is dropped at return, because its rows move with
    // every call.
    const std::unique_ptr<PassForecast> rest = newLayer(m_chunks.empty() ? nullptr : m_chunks.back().forecast.get());
    feed(*rest, int(wholeChunks) * kChunkRows, before);

    std::vector<RowPrediction> predictions;
    predictions.reserve(page.size());
    for (size_t k = 0; k < page.size(); ++k) {
        const int row = first + int(k);
        // Page rows at or past count get an empty prediction.
        predictions.push_back(row < table.count ? feedRow(*rest, row, page[k]) : RowPrediction{});
    }
    return predictions;
}

} // namespace tolvane
