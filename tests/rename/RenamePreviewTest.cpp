// The preview of a rename pass against the pass itself, on real folders: the rows predicted to
// fail must be exactly the rows that fail.
#include "FolderTree.h"
#include "TestDir.h"

#include "names/NameCodec.h"
#include "platform/FileRename.h"
#include "platform/FolderListing.h"
#include "rename/RenamePreview.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <random>

using namespace tolvane;

namespace {

struct PreviewCase {
    const char *label;
    QStringList files;    // listed, in this order
    QStringList newNames; // row i's new name
    QString forecast;     // one letter a row: "." unchanged, "r" rename, "f" fail
    QList<FailReason> reasons{}; // the reasons of the failing rows, in order
    QStringList unlisted{};      // entries the list does not show ("name/" for a folder)
};

void PrintTo(const PreviewCase &c, std::ostream *os)
{
    *os << c.label;
}

QString letters(const std::vector<RowPrediction> &predictions)
{
    QString out;
    for (const RowPrediction &p : predictions)
        out += p.forecast == RowForecast::Rename ? u'r' : p.forecast == RowForecast::Fail ? u'f' : u'.';
    return out;
}

QSet<QByteArray> entriesOf(const QString &folder)
{
    QSet<QByteArray> entries;
    const FolderListing listing = listFolder(folder);
    for (const FolderEntry &entry : listing.entries)
        entries.insert(listing.bytes(entry).toByteArray());
    return entries;
}

// The whole pass run dry over rows 0 to count - 1 with one forecast, against the folder's entries.
std::vector<RowPrediction> predictPass(int count, const std::function<RenameRow(int row)> &rowAt,
                                       const QSet<QByteArray> &folderEntries)
{
    std::vector<RenameRow> rows;
    QSet<QByteArray> listed;
    for (int i = 0; i < count; ++i) {
        rows.push_back(rowAt(i));
        listed.insert(rows.back().currentBytes);
    }
    PassForecast forecast([&folderEntries](const QByteArray &name) { return folderEntries.contains(name); },
                          [&listed](const QByteArray &name) { return listed.contains(name); });
    std::vector<RowPrediction> result;
    for (const RenameRow &row : rows)
        result.push_back(forecast.next(row));
    return result;
}

// Runs the real pass and gives the rows that failed, as forecast letters.
QString runPass(const QString &folder, const QStringList &files, const QStringList &newNames)
{
    RenameFolder renameFolder(folder);
    QString out(files.size(), u'.');
    renamePass(
        int(files.size()),
        [&](int i) { return RenameRow{files.at(i), encodeFileName(files.at(i)), newNames.at(i)}; },
        [&](const QByteArray &from, const QByteArray &to) { return renameFolder.rename(from, to); },
        {[&](int i, const SysError &) {
             out[i] = u'f';
             return true;
         },
         [&](int i) { out[i] = u'r'; }});
    return out;
}

std::vector<PreviewCase> previewCases()
{
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    const QString longName(256, u'n');
    return {
        {"Swap", {s("a"), s("b")}, {s("b"), s("a")}, s("ff"),
         {FailReason::TakenByListedFile, FailReason::TakenByListedFile}},
        {"ThreeCycle", {s("a"), s("b"), s("c")}, {s("b"), s("c"), s("a")}, s("fff"),
         {FailReason::TakenByListedFile, FailReason::TakenByListedFile, FailReason::TakenByListedFile}},
        {"ChainFreedEarlier", {s("a"), s("b")}, {s("c"), s("a")}, s("rr")},
        {"ChainFreedLater", {s("a"), s("b")}, {s("b"), s("c")}, s("fr"), {FailReason::TakenByListedFile}},
        {"TwoRowsOneName", {s("x"), s("y")}, {s("z"), s("z")}, s("rf"), {FailReason::TakenByEarlierRow}},
        {"TargetIsADotFile", {s("a")}, {s(".hidden")}, s("f"), {FailReason::TakenByUnlisted}, {s(".hidden")}},
        {"TargetIsHiddenByTheFilter", {s("a.mp3")}, {s("b.txt")}, s("f"), {FailReason::TakenByUnlisted},
         {s("b.txt")}},
        {"TargetIsASubfolder", {s("a")}, {s("sub")}, s("f"), {FailReason::TakenByUnlisted}, {s("sub/")}},
        {"EmptyName", {s("a"), s("b")}, {QString(), s("b")}, s("f."), {FailReason::Empty}},
        {"SlashInAName", {s("a")}, {s("x/y")}, s("f"), {FailReason::HoldsSlash}},
        {"DotNames", {s("a"), s("b")}, {s("."), s("..")}, s("ff"), {FailReason::DotName, FailReason::DotName}},
        {"LongerThan255Bytes", {s("a"), s("b")}, {longName, longName.left(255)}, s("fr"), {FailReason::TooLong}},
        {"LongerThan255BytesInUtf8", {s("a")}, {QString(128, u'é')}, s("f"), {FailReason::TooLong}},
        {"LetterCaseOnly", {s("Song.mp3")}, {s("song.mp3")}, s("r")},
        {"LetterCaseOntoAnotherFile", {s("Song.mp3"), s("song.mp3")}, {s("song.mp3"), s("song2.mp3")},
         s("fr"), {FailReason::TakenByListedFile}},
        {"NothingChanged", {s("a"), s("b")}, {s("a"), s("b")}, s("..")},
        {"FreedThenGivenTwice", {s("a"), s("b"), s("c")}, {s("d"), s("a"), s("a")}, s("rrf"),
         {FailReason::TakenByEarlierRow}},
    };
}

class RenamePreview : public ::testing::TestWithParam<PreviewCase>
{
};

TEST_P(RenamePreview, ForetellsExactlyTheRowsThatFail)
{
    const PreviewCase &c = GetParam();
    TestDir dir;
    for (const QString &file : c.files)
        dir.createFile(file, file.toUtf8());
    for (const QString &entry : c.unlisted) {
        if (entry.endsWith(u'/'))
            dir.createFolder(entry.chopped(1));
        else
            dir.createFile(entry, entry.toUtf8());
    }

    const std::vector<RowPrediction> predictions = predictPass(
        int(c.files.size()),
        [&](int i) { return RenameRow{c.files.at(i), encodeFileName(c.files.at(i)), c.newNames.at(i)}; },
        entriesOf(dir.path()));
    EXPECT_EQ(letters(predictions), c.forecast);
    QList<FailReason> reasons;
    for (const RowPrediction &p : predictions) {
        if (p.forecast == RowForecast::Fail)
            reasons.append(p.reason);
        else
            EXPECT_EQ(p.reason, FailReason::None);
    }
    EXPECT_EQ(reasons, c.reasons);
    EXPECT_EQ(runPass(dir.path(), c.files, c.newNames), c.forecast);
}

INSTANTIATE_TEST_SUITE_P(Folders, RenamePreview, ::testing::ValuesIn(previewCases()),
                         [](const ::testing::TestParamInfo<PreviewCase> &info) {
                             return std::string(info.param.label);
                         });

// Random small tables on real folders: names from a few letters, so that rows often meet
// each other's names, the unlisted entries and the refused names.
TEST(RenamePreviewProperty, AgreesWithThePassOnRandomTables)
{
    std::mt19937 random(20261213);
    const QStringList pool{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d"), QStringLiteral("A"), QStringLiteral(".e"),
                           QString(), QStringLiteral("f/g"), QStringLiteral("..")};
    for (int round = 0; round < 300; ++round) {
        TestDir dir;
        QStringList files = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
        std::shuffle(files.begin(), files.end(), random);
        files = files.mid(0, 1 + int(random() % 4));
        for (const QString &file : files)
            dir.createFile(file, file.toUtf8());
        if (random() % 2)
            dir.createFile(QStringLiteral(".e"));
        if (random() % 3 == 0 && !files.contains(QStringLiteral("d")))
            dir.createFolder(QStringLiteral("d"));
        QStringList newNames;
        for (qsizetype i = 0; i < files.size(); ++i)
            newNames.append(random() % 4 == 0 ? files.at(i) : pool.at(int(random() % pool.size())));

        const std::vector<RowPrediction> predictions = predictPass(
            int(files.size()),
            [&](int i) { return RenameRow{files.at(i), encodeFileName(files.at(i)), newNames.at(i)}; },
            entriesOf(dir.path()));
        const QString predicted = letters(predictions);
        ASSERT_EQ(runPass(dir.path(), files, newNames), predicted)
            << "files " << files.join(u',').toStdString() << " new " << newNames.join(u',').toStdString();
    }
}


// The window keeps the forecast of the rows before the page in layers, each going on from the
// one before: that must foretell what one forecast fed every row foretells.
TEST(RenamePreviewProperty, AForecastInLayersAgreesWithOneInOnePiece)
{
    std::mt19937 random(20261214);
    // Up to 104 files named by two letters, so that a layer may hold many names.
    QStringList names;
    for (const char first : {'a', 'b', 'c', 'd'}) {
        for (char second = 'a'; second <= 'z'; ++second)
            names.append(QString(QLatin1Char(first)) + QLatin1Char(second));
    }
    // New names: the files' own, names no file has (so that renames go through and fill the
    // layers), one that differs only in case, an unlisted entry and an empty one.
    QStringList pool = names;
    for (int i = 0; i < 100; ++i)
        pool << QStringLiteral("new %1").arg(i);
    pool << QStringLiteral("AA") << QStringLiteral("x") << QString();
    for (int round = 0; round < 300; ++round) {
        QStringList files = names;
        std::shuffle(files.begin(), files.end(), random);
        const bool many = round % 5 == 0;
        files = files.mid(0, 2 + int(random() % (many ? 103 : 8)));
        QSet<QByteArray> folder{"x"};
        for (const QString &file : files)
            folder.insert(file.toUtf8());
        std::vector<RenameRow> rows;
        for (const QString &file : files) {
            const QString newName = random() % 3 == 0 ? file : pool.at(int(random() % pool.size()));
            rows.push_back({file, file.toUtf8(), newName});
        }
        const auto inFolder = [&folder](const QByteArray &name) { return folder.contains(name); };
        const auto isListed = [&files](const QByteArray &name) { return files.contains(QString::fromUtf8(name)); };

        PassForecast whole(inFolder, isListed);
        QString expected;
        for (const RenameRow &row : rows)
            expected += letters({whole.next(row)});

        std::vector<std::unique_ptr<PassForecast>> layers;
        layers.push_back(std::make_unique<PassForecast>(inFolder, isListed));
        QString layered;
        for (const RenameRow &row : rows) {
            if (random() % (many ? 64 : 4) == 0)
                layers.push_back(std::make_unique<PassForecast>(layers.back().get()));
            layered += letters({layers.back()->next(row)});
        }
        ASSERT_EQ(layered, expected) << "layers " << layers.size();
    }
}

} // namespace
