#include "TestDir.h"

#include "rename/FileListModel.h"
#include "names/NameCodec.h"
#include "names/NameLimits.h"
#include "names/NaturalOrder.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <set>
#include <vector>

using namespace tolvane;

namespace {

// Folders read as they are, every time, and no disk rules: the list's own behaviour alone.
FolderSource plainFolders()
{
    return {[](const QString &path, bool, SysError *error) -> std::shared_ptr<const FolderListing> {
                auto listing = std::make_shared<FolderListing>(listFolder(path));
                if (listing->error) {
                    *error = listing->error;
                    return nullptr;
                }
                return listing;
            },
            {}};
}

// The list's first count entries.
QStringList firstEntries(const FileListModel &list, int count)
{
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries.append(list.name(i));
    return entries;
}

QStringList naturallySorted(QStringList names)
{
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return naturalCompare(a, b) < 0; });
    return names;
}

// A folder longer than the name table is put in order only as far as the table reaches; a
// filter that leaves fewer files must still give all of them in order, and the whole list
// again after it.
TEST(FileListModelOrder, AFolderOverTheTableBeginsWithItsFirstNamesInOrder)
{
    TestDir dir;
    QStringList names;
    for (int i = 1; i <= kTableRows + 199; ++i) {
        // Mixed case and zero padding, so that order, case and ties all take part.
        const int number = (i * 7919) % (kTableRows + 199) + 1;
        const QString padded = i % 2 ? QString::number(number) : QString::number(number).rightJustified(5, u'0');
        names.append((i % 3 ? QStringLiteral("track ") : QStringLiteral("Track ")) + padded
                     + (i % 5 ? QStringLiteral(".mp3") : QStringLiteral(".MP3")));
    }
    names.append({QStringLiteral("track 002.mp3"), QStringLiteral("TRACK 2.mp3"), QStringLiteral("a.mp3")});
    dir.createFiles(names);
    const QStringList sorted = naturallySorted(names);

    FileListModel list(plainFolders());
    ASSERT_FALSE(list.read(dir.path()));
    ASSERT_EQ(list.count(), names.size());
    EXPECT_EQ(firstEntries(list, kTableRows), sorted.mid(0, kTableRows));

    list.setPattern(QStringLiteral("*7.mp3"));
    QStringList matching;
    for (const QString &name : sorted) {
        if (name.endsWith(QStringLiteral("7.mp3"), Qt::CaseInsensitive))
            matching.append(name);
    }
    ASSERT_EQ(list.count(), matching.size());
    EXPECT_EQ(firstEntries(list, int(matching.size())), matching);

    list.setPattern(QStringLiteral("*"));
    ASSERT_EQ(list.count(), names.size());
    EXPECT_EQ(firstEntries(list, kTableRows), sorted.mid(0, kTableRows));
}

// Folders whose names the sort finds hard: long shared beginnings (the sort skips what every
// key begins with), names that begin other names, names that read alike, names past ASCII and
// bytes that are not UTF-8 beside plain ASCII. Each is listed in natural order.
struct OrderCase {
    const char *name;
    std::vector<QByteArray> files;
};

class FileListModelFolderOrder : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(FileListModelFolderOrder, ListsEveryFileInNaturalOrder)
{
    TestDir dir;
    QStringList names;
    for (const QByteArray &file : GetParam().files) {
        dir.createRawFile(file);
        names.append(decodeFileName(file));
    }
    FileListModel list(plainFolders());
    ASSERT_FALSE(list.read(dir.path()));
    ASSERT_EQ(list.count(), names.size());
    EXPECT_EQ(firstEntries(list, int(names.size())), naturallySorted(names));
}

std::vector<QByteArray> numbered(const char *before, int count, const char *after)
{
    std::vector<QByteArray> files;
    for (int i = 0; i < count; ++i)
        files.push_back(QByteArray(before) + QByteArray::number((i * 37) % count) + after);
    return files;
}

// Many names whose keys agree well past their first bytes, and names that read alike.
std::vector<QByteArray> alikeAtLength(int count)
{
    std::vector<QByteArray> files;
    for (int i = 0; i < count; ++i) {
        const QByteArray group = QByteArray::number(i % 5);
        const QByteArray number = QByteArray::number((i * 37) % count);
        files.push_back("Same middle part " + group + " then " + number);
        if (i % 3 == 0)
            files.push_back("same middle part 0" + group + " then " + number);
        if (i % 4 == 0)
            files.push_back("SAME MIDDLE PART " + group + " THEN " + number + "\xc3\xa9");
    }
    return files;
}

// Names of up to twelve characters drawn from a few letters, digits and marks, so that every
// byte of a key decides somewhere. The same seed gives the same names.
std::vector<QByteArray> scrambled(int count)
{
    static const char *const pieces[] = {"a", "b", "A", "B", "0", "1", "9", " ", ".", "-", "\xc3\xa9", "\xc3\x89"};
    std::set<QByteArray> files;
    quint32 seed = 12345;
    while (files.size() < size_t(count)) {
        QByteArray name = "n";
        seed = seed * 1103515245u + 12345u;
        const quint32 length = 1 + (seed >> 16) % 12;
        for (quint32 i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            name += pieces[(seed >> 16) % std::size(pieces)];
        }
        files.insert(name);
    }
    return {files.begin(), files.end()};
}

void PrintTo(const OrderCase &c, std::ostream *out)
{
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FileListModelFolderOrder,
    ::testing::Values(
        OrderCase{"OneFile", {"only.txt"}},
        OrderCase{"LongSharedBeginning", numbered("a rather long shared beginning of every name ", 60, ".mp3")},
        OrderCase{"ManyNames", numbered("track ", 700, " - artist.mp3")},
        OrderCase{"ManyNamesAlikePastTheirFirstBytes", alikeAtLength(240)},
        OrderCase{"ManyScrambledNames", scrambled(400)},
        OrderCase{"NamesBeginOtherNames", {"abc", "abcd", "abcde", "ab", "abcdefghijk", "abcdefghij", "abcdefghi",
                                           "abcdefgh", "abcdefg", "abcdef", "a"}},
        OrderCase{"EndingInsideTheFirstDifference", {"song", "song 1", "song 01", "song 10", "song 1a", "songs", "song a"}},
        OrderCase{"ReadAlike", {"Track 2.mp3", "track 2.mp3", "track 02.mp3", "TRACK 002.mp3", "track 2.MP3",
                                "track 10.mp3", "Track 010.mp3"}},
        OrderCase{"PastAsciiBesideAscii", {"caf\xc3\xa9 1", "cafe 1", "CAF\xc3\x89 2", "caf\xe9 3", "caf\xff",
                                          "\xc3\x89" "cole", "ecole", "Zebra", "\xf0\x90\x90\x80 x", "\xf0\x90\x90\xa8 y"}},
        OrderCase{"SameNumbersOtherLengths", {"x 9", "x 10", "x 99", "x 100", "x 0", "x 00", "x 1000000000000", "x 999999999999"}}),
    [](const ::testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });


// The list holds the folder's files and links to files, never its folders, links to folders
// or dot files; a pattern narrows it without reading the folder again, and every change of
// its entries is seen in its generation. A folder that cannot be read gives its error and
// leaves the list as it was.
TEST(FileListModel, HoldsTheFilesThePatternMatchesAndKeepsThemWhenAReadFails)
{
    TestDir dir;
    dir.createFiles({QStringLiteral("b.MP3"), QStringLiteral("a.txt"), QStringLiteral(".hidden.mp3")});
    dir.createFolder(QStringLiteral("folder.mp3"));
    dir.createLink("b.MP3", "link to b.mp3");
    dir.createLink("folder.mp3", "link to folder.mp3");
    int reads = 0;
    FolderSource counted = plainFolders();
    FolderSource source{[&reads, read = counted.listing](const QString &path, bool force, SysError *error) {
                            ++reads;
                            return read(path, force, error);
                        },
                        {}};
    FileListModel list(source);
    ASSERT_FALSE(list.read(dir.path()));
    EXPECT_EQ(firstEntries(list, 4), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.MP3"),
                                                  QStringLiteral("link to b.mp3"), QString()}));
    EXPECT_TRUE(list.isListed("link to b.mp3"));
    EXPECT_FALSE(list.isListed("folder.mp3"));
    EXPECT_TRUE(list.folderEntries().contains(".hidden.mp3"));
    EXPECT_TRUE(list.folderEntries().contains("folder.mp3"));

    const int generation = list.generation();
    EXPECT_TRUE(list.setPattern(QStringLiteral("*.mp3")));
    EXPECT_FALSE(list.setPattern(QStringLiteral("*.mp3")));
    EXPECT_EQ(firstEntries(list, 3), (QStringList{QStringLiteral("b.MP3"), QStringLiteral("link to b.mp3"), QString()}));
    EXPECT_EQ(list.bytes(0), QByteArray("b.MP3"));
    EXPECT_FALSE(list.isListed("a.txt"));
    EXPECT_GT(list.generation(), generation);
    EXPECT_EQ(reads, 1);

    const SysError error = list.read(dir.filePath(QStringLiteral("missing")));
    EXPECT_EQ(error.number, ErrorNumber::PathNotFound);
    EXPECT_EQ(list.path(), dir.path());
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.name(1), QStringLiteral("link to b.mp3"));

    // Read again, it shows what the folder holds now.
    dir.createFile(QStringLiteral("c.mp3"));
    ASSERT_FALSE(list.read(dir.path(), true));
    EXPECT_EQ(firstEntries(list, 3), (QStringList{QStringLiteral("b.MP3"), QStringLiteral("c.mp3"),
                                                  QStringLiteral("link to b.mp3")}));
}

} // namespace
