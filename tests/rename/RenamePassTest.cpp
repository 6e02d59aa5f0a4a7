// The rename pass on real folders, without a window: what ends up on disk (names and contents,
// so a lost or overwritten file shows), the failures asked about, and where the pass stops.
#include "FolderTree.h"
#include "TestDir.h"

#include "names/NameCodec.h"
#include "platform/FileRename.h"
#include "rename/RenamePass.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>
#include <utility>

using namespace tolvane;

namespace {

// A name from raw bytes, as the file list holds it (bytes that are not UTF-8 kept).
QString raw(const char *bytes)
{
    return decodeFileName(bytes);
}

struct PassCase {
    const char *label;
    QStringList files;    // created in the folder; the rows, in this order
    QStringList newNames; // row i's new name (rows past the files are never read)
    QStringList after;    // the folder afterwards, as tree() writes it
    QList<std::pair<QString, QString>> failures; // the rows asked about (current, new)
    QStringList folders{};          // empty subfolders created beside the files
    QStringList removedAfterLoad{}; // deleted once the rows were taken
    int cancelAt = -1;              // the failure answered with stop; go on at the others
};

void PrintTo(const PassCase &c, std::ostream *os)
{
    *os << c.label;
}

std::vector<PassCase> passCases()
{
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    return {
        {"NothingChanged", {s("a.txt"), s("b.txt"), s("c.txt")}, {s("a.txt"), s("b.txt"), s("c.txt")},
         {s("a.txt = a.txt"), s("b.txt = b.txt"), s("c.txt = c.txt")}, {}},
        {"EmptyFolder", {}, {}, {}, {}},
        {"LetterCaseOnly", {s("Song.mp3")}, {s("song.mp3")}, {s("song.mp3 = Song.mp3")}, {}},
        {"Swap", {s("a.txt"), s("b.txt")}, {s("b.txt"), s("a.txt")},
         {s("a.txt = a.txt"), s("b.txt = b.txt")},
         {{s("a.txt"), s("b.txt")}, {s("b.txt"), s("a.txt")}}},
        {"ThreeCycle", {s("a.txt"), s("b.txt"), s("c.txt")}, {s("b.txt"), s("c.txt"), s("a.txt")},
         {s("a.txt = a.txt"), s("b.txt = b.txt"), s("c.txt = c.txt")},
         {{s("a.txt"), s("b.txt")}, {s("b.txt"), s("c.txt")}, {s("c.txt"), s("a.txt")}}},
        {"TwoRowsOneName", {s("x.txt"), s("y.txt")}, {s("z.txt"), s("z.txt")},
         {s("y.txt = y.txt"), s("z.txt = x.txt")}, {{s("y.txt"), s("z.txt")}}},
        {"ChainFreedEarlier", {s("a.txt"), s("b.txt")}, {s("c.txt"), s("a.txt")},
         {s("a.txt = b.txt"), s("c.txt = a.txt")}, {}},
        {"ChainFreedLater", {s("a.txt"), s("b.txt")}, {s("b.txt"), s("c.txt")},
         {s("a.txt = a.txt"), s("c.txt = b.txt")}, {{s("a.txt"), s("b.txt")}}},
        {"EmptyName", {s("a.txt"), s("b.txt")}, {QString(), s("b2.txt")},
         {s("a.txt = a.txt"), s("b2.txt = b.txt")}, {{s("a.txt"), QString()}}},
        {"SlashNeverMovesIntoAFolder", {s("a.txt"), s("b.txt"), s("c.txt")},
         {s("sub/a.txt"), s("../b.txt"), s("/c.txt")},
         {s("a.txt = a.txt"), s("b.txt = b.txt"), s("c.txt = c.txt"), s("sub/")},
         {{s("a.txt"), s("sub/a.txt")}, {s("b.txt"), s("../b.txt")}, {s("c.txt"), s("/c.txt")}},
         {s("sub")}},
        {"DotAndDotDot", {s("a.txt"), s("b.txt")}, {s("."), s("..")},
         {s("a.txt = a.txt"), s("b.txt = b.txt")}, {{s("a.txt"), s(".")}, {s("b.txt"), s("..")}}},
        {"FolderAsTarget", {s("a.txt")}, {s("dir")}, {s("a.txt = a.txt"), s("dir/")},
         {{s("a.txt"), s("dir")}}, {s("dir")}},
        {"TooLongForTheFileSystem", {s("a.txt"), s("b.txt")},
         {QString(256, QLatin1Char('n')), QString(255, QLatin1Char('m'))},
         {s("a.txt = a.txt"), QString(255, QLatin1Char('m')) + s(" = b.txt")},
         {{s("a.txt"), QString(256, QLatin1Char('n'))}}},
        {"DeletedAfterLoad", {s("a.txt"), s("b.txt"), s("c.txt")}, {s("a2.txt"), s("b2.txt"), s("c2.txt")},
         {s("a2.txt = a.txt"), s("c2.txt = c.txt")}, {{s("b.txt"), s("b2.txt")}}, {}, {s("b.txt")}},
        {"CancelStopsThePass", {s("a.txt"), s("b.txt"), s("c.txt"), s("d.txt")},
         {s("a2.txt"), s("c.txt"), s("c2.txt"), s("a2.txt")},
         {s("a2.txt = a.txt"), s("b.txt = b.txt"), s("c.txt = c.txt"), s("d.txt = d.txt")},
         {{s("b.txt"), s("c.txt")}}, {}, {}, 0},
        // Renamed by the exact bytes listed.
        {"BytesThatAreNotUtf8", {raw("caf\xe9.txt"), raw("na\xefve.txt")}, {s("cafe.txt"), s("cafe.txt")},
         {s("cafe.txt = ") + raw("caf\xe9.txt"), raw("na\xefve.txt = na\xefve.txt")},
         {{raw("na\xefve.txt"), s("cafe.txt")}}},
    };
}

class RenamePassOnDisk : public ::testing::TestWithParam<PassCase>
{
};

TEST_P(RenamePassOnDisk, LeavesTheFolderAsExpected)
{
    const PassCase &c = GetParam();
    TestDir dir;
    for (const QString &file : c.files)
        dir.createRawFile(encodeFileName(file), encodeFileName(file));
    for (const QString &folder : c.folders)
        dir.createFolder(folder);
    for (const QString &gone : c.removedAfterLoad)
        ASSERT_EQ(::unlink(encodeFileName(dir.filePath(gone)).constData()), 0);

    RenameFolder folder(dir.path());
    QList<std::pair<QString, QString>> failures;
    QList<int> renamed;
    const auto rowAt = [&](int i) {
        return RenameRow{c.files.at(i), encodeFileName(c.files.at(i)), c.newNames.at(i)};
    };
    const bool stopped = renamePass(
        int(c.files.size()), rowAt,
        [&](const QByteArray &from, const QByteArray &to) { return folder.rename(from, to); },
        {[&](int i, const SysError &error) {
             // Each failure comes with its reason, for the prompt to show.
             EXPECT_TRUE(bool(error)) << i;
             EXPECT_FALSE(error.description.isEmpty()) << i;
             failures.append({c.files.at(i), c.newNames.at(i)});
             return failures.size() - 1 != c.cancelAt;
         },
         [&](int i) { renamed.append(i); }});

    EXPECT_EQ(failures, c.failures);
    EXPECT_EQ(stopped, c.cancelAt >= 0);
    QStringList expected = c.after;
    expected.sort();
    EXPECT_EQ(tree(dir.path()), expected);
    // Every row told as renamed has its file under the new name.
    for (const int i : renamed)
        EXPECT_TRUE(tree(dir.path()).contains(c.newNames.at(i) + QStringLiteral(" = ") + c.files.at(i))) << i;
}

INSTANTIATE_TEST_SUITE_P(Folders, RenamePassOnDisk, ::testing::ValuesIn(passCases()),
                         [](const ::testing::TestParamInfo<PassCase> &info) {
                             return std::string(info.param.label);
                         });

TEST(RenameRow, IsUnchangedOnlyWhenTheNamesAreEqualCodeUnitForCodeUnit)
{
    QList<QByteArray> asked;
    const RenameInFolder record = [&](const QByteArray &from, const QByteArray &to) {
        asked.append(from + " > " + to);
        return SysError{};
    };
    const QList<RenameRow> rows{{QStringLiteral("a.txt"), "a.txt", QStringLiteral("a.txt")},
                                {QStringLiteral("b.txt"), "b.txt", QStringLiteral("B.txt")}};
    QList<int> renamed;
    const bool stopped = renamePass(int(rows.size()), [&](int i) { return rows.at(i); }, record,
                                    {[](int, const SysError &) { return true; }, [&](int i) { renamed.append(i); }});
    EXPECT_FALSE(stopped);
    EXPECT_EQ(asked, QList<QByteArray>{"b.txt > B.txt"});
    EXPECT_EQ(renamed, QList<int>{1});
}

TEST(RenamePass, HandsEachFailureItsOwnErrorAndItsRow)
{
    // The folder's answer for each row reaches the question about that row unchanged,
    // the name a file was left under included.
    const QList<SysError> answers{
        {},
        {75, QStringLiteral("Path/File access error: File exists")},
        {},
        {76, QStringLiteral("Path not found")},
        {75, QStringLiteral("Path/File access error: another program changed the file"), ".tolvane-x.tmp"},
    };
    int next = 0;
    QList<std::pair<int, SysError>> asked;
    QList<int> renamed;
    const bool stopped = renamePass(
        int(answers.size()),
        [](int i) { return RenameRow{QString::number(i), QByteArray::number(i), QStringLiteral("n")}; },
        [&](const QByteArray &, const QByteArray &) { return answers.at(next++); },
        {[&](int i, const SysError &error) {
             asked.append({i, error});
             return true;
         },
         [&](int i) { renamed.append(i); }});
    EXPECT_FALSE(stopped);
    ASSERT_EQ(asked.size(), 3);
    for (const auto &[row, error] : asked) {
        EXPECT_EQ(error.number, answers.at(row).number) << row;
        EXPECT_EQ(error.description, answers.at(row).description) << row;
        EXPECT_EQ(error.nowNamed, answers.at(row).nowNamed) << row;
    }
    EXPECT_EQ(asked.at(0).first, 1);
    EXPECT_EQ(asked.at(2).first, 4);
    EXPECT_EQ(renamed, (QList<int>{0, 2}));
}

} // namespace
