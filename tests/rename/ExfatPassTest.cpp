// The marks' forecast and the rename pass on a real exFAT card mounted through exfat-fuse: the
// disk's rules learnt from the disk, and the rows marked to fail exactly the rows that fail.
// Skipped where the card cannot be mounted here (it takes root, a loop device and FUSE).
#include "DiskImage.h"
#include "FolderTree.h"
#include "TestDir.h"

#include "names/NameCodec.h"
#include "platform/DiskRulesProbe.h"
#include "platform/FileRename.h"
#include "platform/FolderListing.h"
#include "rename/RenamePreview.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <random>

using namespace tolvane;

namespace {

// One card for the whole suite: each case works in a folder of its own on it.
class ExfatCard : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TestDir;
        s_card = new DiskImage(*s_dir, DiskImage::Kind::ExFat, 32);
    }
    static void TearDownTestSuite()
    {
        delete s_card;
        s_card = nullptr;
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        if (!s_card->mounted())
            GTEST_SKIP() << "no exFAT card here: " << s_card->why().toStdString();
    }
    // A new empty folder on the card.
    static QString newFolder()
    {
        static int count = 0;
        const QString path = s_card->path() + QStringLiteral("/case-%1").arg(++count);
        QDir().mkpath(path);
        return path;
    }

    static TestDir *s_dir;
    static DiskImage *s_card;
};

TestDir *ExfatCard::s_dir = nullptr;
DiskImage *ExfatCard::s_card = nullptr;

void createFiles(const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(name.toUtf8()); // its original name as its contents
    }
}

// The forecast of the marks over the folder as it is now, the rules learnt from it; one letter
// a row: "." unchanged, "r" rename, "f" fail, and the reasons of the failing rows.
QString forecast(const QString &folder, const QStringList &files, const QStringList &newNames,
                 QList<FailReason> *reasons = nullptr)
{
    const FolderListing listing = listFolder(folder);
    const DiskRules rules = learnDiskRules(folder, listing);
    QSet<QByteArray> entries;
    QSet<QByteArray> folded;
    for (const FolderEntry &entry : listing.entries) {
        entries.insert(listing.bytes(entry).toByteArray());
        folded.insert(foldedName(listing.bytes(entry)));
    }
    QSet<QByteArray> listed;
    for (const QString &file : files)
        listed.insert(encodeFileName(file));
    PassForecast pass([&](const QByteArray &name) { return entries.contains(name); },
                      [&](const QByteArray &name) { return listed.contains(name); }, rules,
                      [&](const QByteArray &key) { return folded.contains(key); });
    QString out;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const RowPrediction p = pass.next(RenameRow{files.at(i), encodeFileName(files.at(i)), newNames.at(i)});
        out += p.forecast == RowForecast::Rename ? u'r' : p.forecast == RowForecast::Fail ? u'f' : u'.';
        if (reasons && p.forecast == RowForecast::Fail)
            reasons->append(p.reason);
    }
    return out;
}

// Runs the real pass; the rows as letters, and the errors of the failing rows.
QString runPass(const QString &folder, const QStringList &files, const QStringList &newNames,
                QList<SysError> *errors = nullptr)
{
    RenameFolder renameFolder(folder);
    QString out(files.size(), u'.');
    renamePass(
        int(files.size()),
        [&](int i) { return RenameRow{files.at(i), encodeFileName(files.at(i)), newNames.at(i)}; },
        [&](const QByteArray &from, const QByteArray &to) { return renameFolder.rename(from, to); },
        {[&](int i, const SysError &error) {
             out[i] = u'f';
             if (errors)
                 errors->append(error);
             return true;
         },
         [&](int i) { out[i] = u'r'; }});
    return out;
}

struct CardCase {
    const char *label;
    QStringList files;    // created, and listed in this order
    QStringList newNames; // row i's new name
    QString rows;         // "." unchanged, "r" renamed, "f" failed: the marks and the pass alike
    QList<FailReason> reasons;
    QStringList after;    // the folder afterwards, as tree() writes it
};

void PrintTo(const CardCase &c, std::ostream *os)
{
    *os << c.label;
}

std::vector<CardCase> cardCases()
{
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    return {
        // What a new user tried: three names holding characters exFAT refuses, a trailing dot,
        // a space inside a name (which is fine) and a change of letter case alone.
        {"SixRows",
         {s("a.txt"), s("b.txt"), s("c.txt"), s("d.txt"), s("e.txt"), s("f.txt")},
         {s("a:b.txt"), s("b?.txt"), s("c.txt."), s("d .txt"), s("E.TXT"), s("f<>.txt")},
         s("fffrrf"),
         {FailReason::RefusedCharacter, FailReason::RefusedCharacter, FailReason::EndsInDotOrSpace,
          FailReason::RefusedCharacter},
         {s("E.TXT = e.txt"), s("a.txt = a.txt"), s("b.txt = b.txt"), s("c.txt = c.txt"),
          s("d .txt = d.txt"), s("f.txt = f.txt")}},
        {"EveryRefusedCharacterAndTheEnds",
         {s("1"), s("2"), s("3"), s("4"), s("5"), s("6"), s("7"), s("8"), s("9"), s("10"), s("11"), s("12")},
         {s("q\"q"), s("s*s"), s("b\\b"), s("p|p"), s("t\tt"), s("u\x1fu"), s("x "), s("y."),
          s("z.."), s(" lead"), s(".lead"), s("ok+,;=[]")},
         s("fffffffffrrr"),
         {FailReason::RefusedCharacter, FailReason::RefusedCharacter, FailReason::RefusedCharacter,
          FailReason::RefusedCharacter, FailReason::RefusedCharacter, FailReason::RefusedCharacter,
          FailReason::EndsInDotOrSpace, FailReason::EndsInDotOrSpace, FailReason::EndsInDotOrSpace},
         {s(" lead = 10"), s(".lead = 11"), s("1 = 1"), s("2 = 2"), s("3 = 3"), s("4 = 4"), s("5 = 5"),
          s("6 = 6"), s("7 = 7"), s("8 = 8"), s("9 = 9"), s("ok+,;=[] = 12")}},
        // Beside b.txt, B.txt is b.txt.
        {"ClashByCase", {s("a.txt"), s("b.txt")}, {s("B.txt"), s("b.txt")}, s("f."),
         {FailReason::TakenIgnoringCase}, {s("a.txt = a.txt"), s("b.txt = b.txt")}},
        // Once b.txt has gone, its name is free in every case.
        {"FreedInAnotherCase", {s("b.txt"), s("a.txt")}, {s("c.txt"), s("B.TXT")}, s("rr"), {},
         {s("B.TXT = a.txt"), s("c.txt = b.txt")}},
        {"TwoRowsOneNameInTwoCases", {s("a"), s("b")}, {s("x"), s("X")}, s("rf"),
         {FailReason::TakenByEarlierRow}, {s("b = b"), s("x = a")}},
        {"CaseSwapOfTwoFiles", {s("a"), s("B")}, {s("b"), s("A")}, s("ff"),
         {FailReason::TakenIgnoringCase, FailReason::TakenIgnoringCase}, {s("B = B"), s("a = a")}},
        {"CaseChangesOnly", {s("Song.MP3"), s("x.jpg"), s("MiXeD")}, {s("song.mp3"), s("X.JPG"), s("mixed")},
         s("rrr"), {}, {s("X.JPG = x.jpg"), s("mixed = MiXeD"), s("song.mp3 = Song.MP3")}},
    };
}

class ExfatRows : public ExfatCard, public ::testing::WithParamInterface<CardCase>
{
};

TEST_P(ExfatRows, MarksAndPassAgreeRowByRow)
{
    const CardCase &c = GetParam();
    const QString folder = newFolder();
    createFiles(folder, c.files);

    QList<FailReason> reasons;
    EXPECT_EQ(forecast(folder, c.files, c.newNames, &reasons), c.rows);
    EXPECT_EQ(reasons, c.reasons);
    QList<SysError> errors;
    EXPECT_EQ(runPass(folder, c.files, c.newNames, &errors), c.rows);
    // A row refused by the disk's rules says why in the pass as in the marks.
    for (qsizetype k = 0; k < std::min(errors.size(), reasons.size()); ++k) {
        if (reasons.at(k) == FailReason::RefusedCharacter || reasons.at(k) == FailReason::EndsInDotOrSpace) {
            EXPECT_TRUE(errors.at(k).description.endsWith(failReasonText(reasons.at(k))))
                << errors.at(k).description.toStdString();
        }
    }
    EXPECT_EQ(tree(folder), c.after); // no private name left either
}

INSTANTIATE_TEST_SUITE_P(Card, ExfatRows, ::testing::ValuesIn(cardCases()),
                         [](const ::testing::TestParamInfo<CardCase> &info) {
                             return std::string(info.param.label);
                         });

TEST_F(ExfatCard, TheDiskIsLearntFromTheDisk)
{
    const QString folder = newFolder();
    createFiles(folder, {QStringLiteral("IMG_0001.JPG")});
    const DiskRules rules = learnDiskRules(folder, listFolder(folder));
    EXPECT_TRUE(rules.foldsCase);
    EXPECT_TRUE(rules.fatNames);
    RenameFolder open(folder);
    EXPECT_EQ(open.diskRules(), rules);

    // The mount says only "fuseblk": the device says what it holds.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(deviceFileSystem(st.st_dev), QByteArray("exfat"));

    // A folder with no name to look up in another case cannot tell, and is taken to keep case.
    const QString digits = newFolder();
    createFiles(digits, {QStringLiteral("0001"), QStringLiteral("0002")});
    EXPECT_FALSE(learnDiskRules(digits, listFolder(digits)).foldsCase);
}

// A card of camera names lower-cased: every file keeps its contents under its new name, and
// no private name is left behind.
TEST_F(ExfatCard, ACardLowerCased)
{
    const QString folder = newFolder();
    QStringList files;
    QStringList lower;
    QStringList after;
    for (int i = 1; i <= 40; ++i) {
        files.append(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
        lower.append(files.back().toLower());
        after.append(lower.back() + QStringLiteral(" = ") + files.back());
    }
    createFiles(folder, files);
    const QString all(files.size(), u'r');
    EXPECT_EQ(forecast(folder, files, lower), all);
    EXPECT_EQ(runPass(folder, files, lower), all);
    EXPECT_EQ(tree(folder), after);
}

// Random small tables of names that meet each other in other letter case: the marks foretell
// exactly the rows the pass fails.
TEST_F(ExfatCard, MarksAgreeWithThePassOnRandomTables)
{
    std::mt19937 random(20261225);
    const QStringList pool{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("B"),
                           QStringLiteral("c"), QStringLiteral("C"), QStringLiteral("d:"), QStringLiteral("e.")};
    for (int round = 0; round < 60; ++round) {
        const QString folder = newFolder();
        QStringList files = {QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c")};
        std::shuffle(files.begin(), files.end(), random);
        files = files.mid(0, 1 + int(random() % 3));
        createFiles(folder, files);
        QStringList newNames;
        for (qsizetype i = 0; i < files.size(); ++i)
            newNames.append(random() % 5 == 0 ? files.at(i) : pool.at(int(random() % pool.size())));
        const QString predicted = forecast(folder, files, newNames);
        ASSERT_EQ(runPass(folder, files, newNames), predicted)
            << "files " << files.join(u',').toStdString() << " new " << newNames.join(u',').toStdString();
        for (const QString &entry : tree(folder))
            ASSERT_FALSE(entry.startsWith(QStringLiteral(".tolvane-"))) << entry.toStdString();
    }
}

} // namespace
