// The page's forecast, kept in chunks from one call to the next, must foretell what a forecast
// worked out afresh foretells, whatever changed in between.
#include "QtPrinters.h"

#include "names/NameCodec.h"
#include "rename/PageForecast.h"

#include <QSet>

#include <gtest/gtest.h>

#include <random>

using namespace tolvane;

namespace {

// A table of files "f0000" … with their new names and extensions, and the folder they are in.
struct Table {
    explicit Table(int rows)
    {
        for (int i = 0; i < rows; ++i) {
            current.push_back(QStringLiteral("f%1.txt").arg(i, 4, 10, QLatin1Char('0')));
            bytes.push_back(encodeFileName(current.back()));
            newNames.push_back(current.back());
            extensions.push_back(QString());
            folder.insert(bytes.back());
        }
    }

    ForecastTable view(bool hidden) const
    {
        ForecastTable table;
        table.count = int(current.size());
        table.newNames = &newNames;
        table.extensions = hidden ? &extensions : nullptr;
        table.current = [this](int i) { return current[size_t(i)]; };
        table.currentBytes = [this](int i) { return QByteArrayView(bytes[size_t(i)]); };
        table.inFolder = [this](const QByteArray &name) { return folder.contains(name); };
        table.isListed = [this](const QByteArray &name) {
            return std::find(bytes.begin(), bytes.end(), name) != bytes.end();
        };
        table.listRevision = revision;
        return table;
    }

    // Rows first … as they stand, 21 of them (empty past the end).
    std::vector<QString> page(int first) const
    {
        std::vector<QString> rows;
        for (int k = 0; k < 21; ++k)
            rows.push_back(size_t(first + k) < newNames.size() ? newNames[size_t(first + k)] : QString());
        return rows;
    }

    std::vector<QString> current, newNames, extensions;
    std::vector<QByteArray> bytes;
    QSet<QByteArray> folder;
    int revision = 0;
};

// The forecast of a page as letters: "." unchanged, "r" rename, "f" fail.
QString letters(const std::vector<RowPrediction> &predictions)
{
    QString out;
    for (const RowPrediction &p : predictions)
        out += p.forecast == RowForecast::Rename ? u'r' : p.forecast == RowForecast::Fail ? u'f' : u'.';
    return out;
}

QString afresh(const Table &table, bool hidden, int first, const std::vector<QString> &page)
{
    PageForecast fresh;
    return letters(fresh.forecast(table.view(hidden), first, page));
}

} // namespace

// The page far past the first chunks; then a row before it changes in each way the table can
// change, and each time the page's forecast must follow.
TEST(PageForecast, FollowsEveryChangeOfTheRowsBeforeThePage)
{
    Table table(1300);
    PageForecast forecast;
    const int first = 1250;
    std::vector<QString> page = table.page(first);
    page[0] = QStringLiteral("taken.txt");
    const auto marks = [&](bool hidden) { return letters(forecast.forecast(table.view(hidden), first, page)).left(1); };
    EXPECT_EQ(marks(false), QStringLiteral("r"));

    struct Step {
        const char *change;
        std::function<void()> apply;
        bool hidden;
        const char *mark; // of the page's first row after the change
    };
    const Step steps[] = {
        {"a row of the first chunk takes the name", [&] { table.newNames[5] = QStringLiteral("taken.txt"); }, false, "f"},
        {"it gives the name back", [&] { table.newNames[5] = table.current[5]; }, false, "r"},
        {"a row of the second chunk takes it", [&] { table.newNames[700] = QStringLiteral("taken.txt"); }, false, "f"},
        {"the same name written again", [&] { table.newNames[700] = QStringLiteral("taken.txt"); }, false, "f"},
        {"a row after the last whole chunk gives it back", [&] { table.newNames[700] = table.current[700]; }, false, "r"},
        {"extensions hidden", [] {}, true, "r"},
        {"a hidden extension makes a row's name the page's", [&] {
             table.newNames[20] = QStringLiteral("taken");
             table.extensions[20] = QStringLiteral("txt");
         }, true, "f"},
        {"the extension changes alone", [&] { table.extensions[20] = QStringLiteral("doc"); }, true, "r"},
        {"the folder gains the name, the list read again", [&] {
             table.folder.insert("taken.txt");
             ++table.revision;
         }, true, "f"},
        {"a row gives up its name for the page's", [&] {
             table.newNames[5] = QStringLiteral("x.txt");
             page[0] = QStringLiteral("f0005.txt");
         }, true, "r"},
        {"the list read again, that row's file renamed meanwhile", [&] {
             table.current[5] = QStringLiteral("g.txt");
             table.bytes[5] = "g.txt";
             table.folder.remove("f0005.txt");
             table.folder.insert("g.txt");
             ++table.revision;
             page[0] = QStringLiteral("g.txt");
         }, true, "r"},
    };
    for (const Step &step : steps) {
        step.apply();
        EXPECT_EQ(marks(step.hidden), QString::fromLatin1(step.mark)) << step.change;
        EXPECT_EQ(letters(forecast.forecast(table.view(step.hidden), first, page)),
                  afresh(table, step.hidden, first, page)) << step.change;
    }
}

// Random edits of a table of three chunks and more, between forecasts of random pages: the
// kept forecast agrees with one worked out afresh every time.
TEST(PageForecast, AgreesWithAForecastWorkedOutAfreshAfterRandomEdits)
{
    std::mt19937 random(20261215);
    Table table(1700);
    PageForecast forecast;
    const QStringList pool{QStringLiteral("f0001.txt"), QStringLiteral("f1650.txt"), QStringLiteral("x.txt"),
                           QStringLiteral("y.txt"), QString(), QStringLiteral("f0600")};
    bool hidden = false;
    for (int round = 0; round < 400; ++round) {
        const int edits = int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t row = random() % table.newNames.size();
            switch (random() % 4) {
            case 0:
                table.newNames[row] = pool.at(int(random() % pool.size()));
                break;
            case 1:
                table.newNames[row] = table.current[row];
                break;
            case 2:
                table.extensions[row] = random() % 2 ? QStringLiteral("txt") : QString();
                break;
            default:
                hidden = !hidden;
                break;
            }
        }
        const int first = int(random() % (table.newNames.size() - 20));
        std::vector<QString> page = table.page(first);
        page[random() % page.size()] = pool.at(int(random() % pool.size()));
        ASSERT_EQ(letters(forecast.forecast(table.view(hidden), first, page)), afresh(table, hidden, first, page))
            << "round " << round << ", page at " << first;
    }
}
