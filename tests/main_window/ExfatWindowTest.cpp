// The window on a real exFAT card mounted through exfat-fuse, as a user lower-cases a card's
// names: the marks know the disk's rules, and the names change on the disk. Skipped where the
// card cannot be mounted here (it takes root, a loop device and FUSE).
#include "DiskImage.h"
#include "FolderTree.h"
#include "LoweringDisk.h"
#include "UserInput.h"
#include "WindowFixture.h"

#include "main_window/FileList.h"
#include "main_window/NameBox.h"
#include "main_window/PageGutter.h"
#include "platform/RenameSyscalls.h"
#include "rename/RenamePreview.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace tolvane;

namespace {

class ExfatWindow : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        card = std::make_unique<DiskImage>(a, DiskImage::Kind::ExFat, 32); // mounted inside place A
        if (!card->mounted())
            GTEST_SKIP() << "no exFAT card here: " << card->why().toStdString();
    }
    void TearDown() override
    {
        WindowFixture::TearDown(); // the window lets go of the card first
        card.reset();
    }

    // Replaces find by replace in every name, through the Search & Replace panel.
    void replace(const QString &find, const QString &replacement)
    {
        window->tabMain->setCurrentIndex(0);
        window->txtFind->selectAll();
        typeText(window->txtFind, find);
        window->txtReplace->selectAll();
        typeText(window->txtReplace, replacement);
        QTest::mouseClick(window->cmdReplace, Qt::LeftButton);
    }

    std::unique_ptr<DiskImage> card;
};

TEST_F(ExfatWindow, ACardLowerCasedWithTheMarksOfTheDisk)
{
    const QString dcim = card->path() + QStringLiteral("/DCIM");
    ASSERT_TRUE(QDir().mkpath(dcim));
    QStringList after;
    for (int i = 1; i <= 30; ++i) {
        const QString name = QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        QFile file(dcim + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
        after.append(name.toLower() + QStringLiteral(" = ") + name);
    }
    start();
    window->show();
    open(dcim);
    ASSERT_EQ(window->NameCount, 30);

    replace(QStringLiteral("IMG"), QStringLiteral("img"));
    replace(QStringLiteral("JPG"), QStringLiteral("jpg"));
    EXPECT_EQ(marksOf(*window), QString(21, u'r'));

    // On the page, one name another file holds in other letters, and one exFAT refuses.
    NameBox *box = window->txtNewNames;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    typeText(box, QStringLiteral("Img_0002.jpg"));
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_End);
    typeText(box, QStringLiteral(":"));
    EXPECT_EQ(marksOf(*window), QStringLiteral("ff") + QString(19, u'r'));
    // Why, as assistive tools read it (and the marks' tooltips show it).
    const QString spoken = window->Label5->accessibleDescription();
    EXPECT_TRUE(spoken.contains(QStringLiteral("line 1 will fail: ") + failReasonText(FailReason::TakenIgnoringCase)))
        << spoken.toStdString();
    EXPECT_TRUE(spoken.contains(QStringLiteral("line 2 will fail: ") + failReasonText(FailReason::RefusedCharacter)))
        << spoken.toStdString();

    answer({MessageAnswer::Ok, MessageAnswer::Ok, MessageAnswer::Ok});
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown.at(1).startsWith(QStringLiteral("Whoops|Error renaming:\r\nIMG_0001.JPG\r\n")));
    EXPECT_TRUE(shown.at(2).endsWith(failReasonText(FailReason::RefusedCharacter))) << shown.at(2).toStdString();

    after[0] = QStringLiteral("IMG_0001.JPG = IMG_0001.JPG");
    after[1] = QStringLiteral("IMG_0002.JPG = IMG_0002.JPG");
    after.sort();
    EXPECT_EQ(tree(dcim), after);

    // Then the two left, lower-cased as the rest, once the window has read the folder again.
    replace(QStringLiteral("IMG"), QStringLiteral("img"));
    replace(QStringLiteral("JPG"), QStringLiteral("jpg"));
    EXPECT_EQ(marksOf(*window), QStringLiteral("rr") + QString(19, u'.'));
    answer({MessageAnswer::Ok});
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    EXPECT_EQ(messages().size(), 1);
    for (QString &entry : after)
        entry = entry.section(u'=', 0, 0).toLower() + u'=' + entry.section(u'=', 1);
    after.sort();
    EXPECT_EQ(tree(dcim), after);
}

// A disk that keeps names its own way, acted out on an ordinary folder: the pass renames every
// file, and one message after it names the files the disk named otherwise.
class OwnWayDiskWindow : public WindowFixture
{
protected:
    void TearDown() override
    {
        setRenameSyscalls(systemRenameSyscalls());
        WindowFixture::TearDown();
    }
};

TEST_F(OwnWayDiskWindow, FilesTheDiskNamedOtherwiseAreToldOnceAfterThePass)
{
    a.createFile(QStringLiteral("photo.jpg"), "P");
    a.createFile(QStringLiteral("notes.txt"), "N");
    start();
    window->show();
    open(a.path());
    window->tabMain->setCurrentIndex(3);
    QTest::mouseClick(window->optCase[1], Qt::LeftButton);
    QTest::mouseClick(window->cmdCase, Qt::LeftButton);
    setRenameSyscalls(loweringDiskCalls());
    answer({MessageAnswer::Ok, MessageAnswer::Ok});
    QTest::mouseClick(window->cmdRename, Qt::LeftButton);
    setRenameSyscalls(systemRenameSyscalls());
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'\n').toStdString();
    EXPECT_EQ(shown.at(1), QStringLiteral("Whoops|The disk did not keep the name as it was given for 1 file:\r\n\r\n"
                                          "PHOTO.JPG (the file is now named photo.jpg)"));
    EXPECT_EQ(tree(a.path()), (QStringList{QStringLiteral("NOTES.TXT = N"), QStringLiteral("photo.jpg = P")}));
}

} // namespace
