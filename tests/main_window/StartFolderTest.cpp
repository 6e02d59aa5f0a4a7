/*
 * Tests of the main window opened on a start folder. Each parameterized case makes a folder under
 * one of three places (A, B, and Inner, which lies inside A), builds frmMain on it, and checks the
 * drive chooser, the folder chooser, LastDrive, the number of loads and the listed names. A second
 * group passes folders that cannot be opened and expects the load's box, then A's root loaded
 * once. A last test reads the folder list's entries and their depths, and selects one by typing.
 */
#include "PageLines.h"
#include "WindowFixture.h"

#include "main_window/DriveChooser.h"
#include "main_window/FolderChooser.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <unistd.h>

#include <cctype>

using namespace tolvane;

namespace {

// Where the start folder lies, relative to the roots of the places.
enum class Base { A, B, Inner };

// One start-up case: base and folder say where the folder is made, and place says which place's
// root the choosers must show.
struct StartCase {
    const char *label;
    Base base;
    const char *folder; // below the base; "" for the base itself
    bool relative;      // given relative to the working folder (A)
    Base place;         // the place the drive chooser shows
    int loads;          // 1 when the folder chooser does not move during start-up
};

void PrintTo(const StartCase &c, std::ostream *os)
{
    *os << c.label;
}

class StartFolder : public WindowFixture, public ::testing::WithParamInterface<StartCase>
{
protected:
    // A third place, nested inside A: its folders belong to it, not to A.
    QString inner() const { return a.filePath(QStringLiteral("mnt/inner")); }
    // Inner is not a separate temporary folder: its root is mnt/inner under A.
    QString baseOf(Base base) const
    {
        return base == Base::A ? a.path() : base == Base::B ? b.path() : inner();
    }
    // Inner's drive is built from the same path and label that useThreePlaces registers, so it
    // compares equal to what the chooser shows.
    QString driveOf(Base base) const
    {
        return base == Base::A ? driveA()
            : base == Base::B  ? driveB()
                               : driveString({inner(), QStringLiteral("Inner")});
    }
    void useThreePlaces()
    {
        a.createFolder(QStringLiteral("mnt/inner"));
        // A's root is a prefix of Inner's, so a folder under mnt/inner matches both; the cases
        // expect the longer root, Inner, to win.
        setVolumeProvider(std::make_shared<FixedVolumeProvider>(
            QList<Volume>{{a.path(), QStringLiteral("A")},
                          {b.path(), QStringLiteral("B")},
                          {inner(), QStringLiteral("Inner")}}));
    }
    // Builds the window straight from the folder, replacing any earlier one.
    void startIn(const QString &folder) { window = std::make_unique<frmMain>(folder); }
};

} // namespace

TEST_P(StartFolder, OpensTheFolderInThePlaceWithTheLongestRoot)
{
    const StartCase &c = GetParam();
    useThreePlaces();
    // The folder as a path below the temporary folder that holds it.
    const TestDir &holder = c.base == Base::B ? b : a;
    // Example: Inner with "deep" gives below "mnt/inner/deep", the folder a/mnt/inner/deep and the
    // files mnt/inner/deep/one.txt and two.txt. An empty folder means the base itself, and no
    // subfolder is made.
    QString below = QString::fromUtf8(c.folder);
    if (c.base == Base::Inner)
        below = QStringLiteral("mnt/inner/") + below;
    const QString folder = below.isEmpty() ? holder.path() : holder.filePath(below);
    if (!below.isEmpty())
        holder.createFolder(below);
    const QString prefix = below.isEmpty() ? QString() : below + QLatin1Char('/');
    holder.createFiles({prefix + QStringLiteral("one.txt"), prefix + QStringLiteral("two.txt")});
    // A file at A's root makes a fallback to that root list different names, so the name check
    // fails if it happens.
    a.createFile(QStringLiteral("root-of-a.txt"));

    // The relative case passes "./docs/old/", which resolves against the working folder, A.
    startIn(c.relative ? QStringLiteral("./") + below + QStringLiteral("/") : folder);

    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(window->Drive1->drive(), driveOf(c.place));
    EXPECT_EQ(window->Drive1->currentText(), driveOf(c.place));
    EXPECT_EQ(window->Dir1->path(), folder);
    EXPECT_EQ(window->Dir1->root(), baseOf(c.place));
    EXPECT_EQ(window->LastDrive, driveOf(c.place));
    EXPECT_EQ(window->loadsStarted(), c.loads);
    EXPECT_EQ(oldLines(), padded({QStringLiteral("one.txt"), QStringLiteral("two.txt")}));
    EXPECT_EQ(newLines(), oldLines());
}

INSTANTIATE_TEST_SUITE_P(
    Places, StartFolder,
    ::testing::Values(
        StartCase{"nested folder of another place", Base::B, "music/2026", false, Base::B, 2},
        StartCase{"root of another place", Base::B, "", false, Base::B, 1},
        StartCase{"folder of the current place", Base::A, "docs", false, Base::A, 2},
        StartCase{"relative to the working folder", Base::A, "docs/old", true, Base::A, 2},
        StartCase{"place nested in the current one", Base::Inner, "deep", false, Base::Inner, 2}),
    [](const ::testing::TestParamInfo<StartCase> &info) {
        std::string name;
        // Turns the label into a test name of letters, digits and underscores: "root of another
        // place" becomes "root_of_another_place".
        for (const char *p = info.param.label; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// A folder that cannot be opened gets the load's own box, and start-up then goes on as
// without one: the root of the place of the working folder, loaded once.
using StartFolderErrors = WindowFixture;

TEST_F(StartFolderErrors, AStartFolderThatCannotBeOpenedIsReportedAndTheRootOfTheCurrentPlaceOpens)
{
    a.createFile(QStringLiteral("here.txt"));
    b.createFile(QStringLiteral("not a folder.txt"));
    const TestDir outside;
    struct Row {
        QString folder;
        QString box;
    };
    QList<Row> rows{
        {b.filePath(QStringLiteral("missing/deeper")), QStringLiteral("Whoops!|Error 76\r\nPath not found")},
        {b.filePath(QStringLiteral("not a folder.txt")), QStringLiteral("Whoops!|Error 76\r\nPath not found")},
        {outside.path(), QStringLiteral("Whoops!|Error 76\r\nPath not found")},
    };
    // Permission bits do not stop root, so the locked folder is only tried without root rights.
    if (geteuid() != 0) {
        b.createFolder(QStringLiteral("locked"));
        ASSERT_TRUE(QFile::setPermissions(b.filePath(QStringLiteral("locked")), QFileDevice::Permissions()));
        rows.append({b.filePath(QStringLiteral("locked")), QStringLiteral("Whoops!|Error 70\r\nPermission denied")});
    }
    for (const Row &row : rows) {
        SCOPED_TRACE(row.folder.toStdString());
        // Queued before the window is built, because the box shows during construction.
        answer({MessageAnswer::Ok});
        window = std::make_unique<frmMain>(row.folder);
        EXPECT_EQ(messages(), QStringList{row.box});
        EXPECT_EQ(window->Drive1->drive(), driveA());
        EXPECT_EQ(window->Dir1->path(), a.path());
        EXPECT_EQ(window->LastDrive, driveA());
        EXPECT_EQ(window->loadsStarted(), 1);
        EXPECT_EQ(oldLines(), padded({QStringLiteral("here.txt")}));
        // Each row builds a fresh window, so the load count starts at zero again.
        window.reset();
    }
    // Owner rights go back on the locked folder so the temporary folder can be removed.
    QFile::setPermissions(b.filePath(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The folder list's entries are indented by drawing, so their text is the bare folder name
// and typing a name jumps to it.
using FolderList = WindowFixture;

TEST_F(FolderList, TypingAFolderNameSelectsItAndEntriesHoldBareNames)
{
    a.createFolder(QStringLiteral("music/ux"));
    a.createFolder(QStringLiteral("music/umbrella"));
    // The working folder and the start folder are both music, so the list runs from A's root at
    // depth 0 down to music's two children at depth 2.
    QDir::setCurrent(a.filePath(QStringLiteral("music")));
    window = std::make_unique<frmMain>(a.filePath(QStringLiteral("music")));
    FolderChooser *list = window->Dir1;
    QStringList texts;
    QList<int> depths;
    for (int i = 0; i < list->count(); ++i) {
        texts.append(list->item(i)->text());
        depths.append(list->item(i)->data(FolderChooser::kDepthRole).toInt());
    }
    EXPECT_EQ(texts, (QStringList{a.path(), QStringLiteral("music"), QStringLiteral("umbrella"),
                                  QStringLiteral("ux")}));
    EXPECT_EQ(depths, (QList<int>{0, 1, 2, 2}));

    list->setFocus();
    // "umbrella" also starts with u; only the added x makes the typed text match ux.
    QTest::keyClicks(list, QStringLiteral("ux"));
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toString(), a.filePath(QStringLiteral("music/ux")));
}
