#pragma once

#include "rename/RenamePreview.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace tolvane {

// The rows a page's forecast is worked out from: the name table as it stands and the list
// its rows belong to.
struct ForecastTable {
    int count = 0;                               // rows of the table in use
    const std::vector<QString> *newNames = nullptr;
    const std::vector<QString> *extensions = nullptr; // the hidden extensions; null while shown
    std::function<QString(int row)> current;           // the row's listed name
    std::function<QByteArrayView(int row)> currentBytes; // its exact bytes, good for the call
    PassForecast::NameTest inFolder, isListed;          // as PassForecast takes them
    DiskRules rules;                                    // the same for the rules of the list's disk
    PassForecast::NameTest inFolderFolded;
    int listRevision = 0; // goes up whenever the list or its folder's entries change
};

// What the rename pass will do with each row of a page: the pass run dry over the table with
// the page's rows as given (the lines typed on it) and hidden extensions put back. Rows after
// the page cannot change what happens to it.
//
// The rows before the page are worked out in chunks of kChunkRows, each going on from the one
// before and kept with the rows it was read from; a chunk is used again while the list is the
// same and its rows read the same, so that a keystroke or a page move works out little more
// than the page and the rows since the last whole chunk. Against the whole pass worked out at
// every call, in 401 paired rounds at 10,000 rows all renamed: a keystroke on the last page
// takes 0.40-0.46 of the time, Page Down 0.47-0.61 (medians of the rounds' ratios).
class PageForecast
{
public:
    static constexpr int kChunkRows = 512;

    // Rows first to first + page.size() - 1, their names given by page; rows past the table's
    // end are unchanged.
    std::vector<RowPrediction> forecast(const ForecastTable &table, int first, const std::vector<QString> &page);

private:
    struct Chunk {
        std::unique_ptr<PassForecast> forecast;
        std::vector<QString> names, extensions; // the rows it was worked out from
    };
    bool stillHolds(const Chunk &chunk, const ForecastTable &table, int from) const;

    std::vector<Chunk> m_chunks;
    int m_listRevision = -1;
    bool m_hidden = false;
};

} // namespace tolvane
