#include "WindowFixture.h"

#include "main_window/FileList.h"
#include "main_window/NameBox.h"
#include "names/DisplayName.h"
#include "names/NameCodec.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <dirent.h>

#include <set>

using namespace tolvane;

namespace {

// The exact names in a folder, as bytes.
std::set<QByteArray> namesOnDisk(const QString &folder)
{
    std::set<QByteArray> names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    while (dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.insert(name);
    }
    ::closedir(dir);
    return names;
}

const QByteArray kLong = "long-" + QByteArray(246, 'x') + ".txt"; // 255 bytes

// Names Windows would never allow, all legal here.
const QList<QByteArray> kHostile{
    QByteArray("line\nbreak.txt"),
    QByteArray("carriage\rreturn.txt"),
    QByteArray("tab\there.txt"),
    QByteArray("esc\x1b[31mred.txt"),
    QByteArray("bad\xff\xfe utf8.txt"),
    QByteArray("no\xc2\xa0" "break space.txt"),
    kLong,
    QByteArray("-leading-dash.txt"),
    QByteArray("   "),
    QByteArray(".mp3"),
    QByteArray("plain.txt"),
};

} // namespace

using HostileNames = WindowFixture;

TEST_F(HostileNames, EveryFileKeepsItsOwnNameOrGetsExactlyTheOneItWasGiven)
{
    for (const QByteArray &name : kHostile)
        a.createRawFile(name);
    start();

    // Each name stands on one line of both boxes, hidden characters drawn as symbols.
    ASSERT_EQ(window->NameCount, kHostile.size() - 1); // the dot file is hidden
    ASSERT_EQ(oldLines().size(), 21);
    ASSERT_EQ(newLines().size(), 21);
    int plainRow = -1;
    for (int i = 0; i < window->NameCount; ++i) {
        const QByteArray bytes = window->File1->model().bytes(i);
        EXPECT_EQ(encodeFileName(window->NewNames[size_t(i)]), bytes);
        if (bytes == "line\nbreak.txt") {
            EXPECT_EQ(oldLines()[i], QStringLiteral("line\u240Abreak.txt"));
        }
        if (bytes.startsWith("bad")) {
            EXPECT_EQ(oldLines()[i], QStringLiteral("bad\uFFFD\uFFFD utf8.txt"));
        }
        if (bytes == "plain.txt")
            plainRow = i;
    }
    ASSERT_GE(plainRow, 0);

    // An edit of a neighbour, stored with the page, leaves every other row exactly as it was.
    QStringList page = newLines();
    page[plainRow] = QStringLiteral("edited.txt");
    setNewLines(page);
    pressKey(Qt::Key_PageDown);
    for (int i = 0; i < window->NameCount; ++i) {
        if (i != plainRow) {
            EXPECT_EQ(encodeFileName(window->NewNames[size_t(i)]), window->File1->model().bytes(i)) << i;
        }
    }

    window->txtAddText->setText(QStringLiteral("new-"));
    window->cmdAddText->click();
    answer({MessageAnswer::Ok, MessageAnswer::Ok});
    window->cmdRename->click();

    // The name at the length limit cannot grow: one prompt, and it keeps its name.
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Whoops|Error renaming:\r\nlong-")));
    std::set<QByteArray> expected{kLong, QByteArray(".mp3"), QByteArray("new-edited.txt")};
    for (const QByteArray &name : kHostile) {
        if (name != kLong && name != ".mp3" && name != "plain.txt")
            expected.insert("new-" + name);
    }
    EXPECT_EQ(namesOnDisk(a.path()), expected);
}

TEST_F(HostileNames, EditsKeepTheHiddenCharactersTheyDidNotTouch)
{
    a.createRawFile("line\nbreak.txt");
    a.createRawFile("bad\xff\xfe utf8.txt");
    start();
    ASSERT_EQ(window->File1->model().bytes(0), QByteArray("bad\xff\xfe utf8.txt"));

    // By hand: the visible part is changed, the line break stays a line break.
    QStringList page = newLines();
    page[1].replace(QStringLiteral("break"), QStringLiteral("mended"));
    setNewLines(page);
    pressKey(Qt::Key_PageUp);
    EXPECT_EQ(window->NewNames[1], QStringLiteral("line\nmended.txt"));

    // By an operation: the bytes that are not UTF-8 survive the replacement.
    window->txtFind->setText(QStringLiteral("utf8"));
    window->txtReplace->setText(QStringLiteral("latin"));
    window->cmdReplace->click();
    answer({MessageAnswer::Ok});
    window->cmdRename->click();
    EXPECT_EQ(namesOnDisk(a.path()),
              (std::set<QByteArray>{"bad\xff\xfe latin.txt", "line\nmended.txt"}));
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(HostileNames, AFolderRemovedWhileShownFailsEveryRowAndLosesNothing)
{
    a.createFolder(QStringLiteral("shown"));
    a.createFiles({QStringLiteral("shown/one.txt"), QStringLiteral("shown/two.txt")});
    start();
    open(a.filePath(QStringLiteral("shown")));
    window->txtAddText->setText(QStringLiteral("x"));
    window->cmdAddText->click();
    // The folder moves away; a new one with the same names takes its place.
    ASSERT_TRUE(QDir(a.path()).rename(QStringLiteral("shown"), QStringLiteral("moved")));
    a.createFolder(QStringLiteral("shown"));
    a.createFiles({QStringLiteral("shown/one.txt")});

    answer({MessageAnswer::Ok, MessageAnswer::Ok, MessageAnswer::Ok, MessageAnswer::Ok});
    window->cmdRename->click();
    // The folder now at that path is not the one listed: every row fails, nothing is renamed.
    EXPECT_EQ(namesOnDisk(a.filePath(QStringLiteral("shown"))), (std::set<QByteArray>{"one.txt"}));
    EXPECT_EQ(namesOnDisk(a.filePath(QStringLiteral("moved"))),
              (std::set<QByteArray>{"one.txt", "two.txt"}));
    EXPECT_EQ(messages().size(), 3);
}

TEST(NameBoxText, EveryCodeUnitReadsBackAsItWasDrawn)
{
    // Whatever a name holds, its drawn line reads back unchanged, so an untouched row is
    // never altered by the page store.
    NameBox box;
    QStringList lines;
    QString line;
    for (int unit = 0; unit <= 0xFFFF; ++unit) {
        line += QChar(char16_t(unit));
        if (line.size() == 3200) {
            lines.append(displayName(line));
            line.clear();
        }
    }
    lines.append(displayName(line));
    ASSERT_EQ(lines.size(), 21);
    const QString text = lines.join(QStringLiteral("\r\n"));
    box.setText(text);
    EXPECT_TRUE(box.text() == text);
}
