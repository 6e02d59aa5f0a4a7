#include "TestDir.h"

#include "main_window/FileList.h"
#include "names/NameLimits.h"
#include "names/NaturalOrder.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tolvane;

namespace {

// The list's first count entries.
QStringList firstEntries(const FileList &list, int count)
{
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries.append(list.List(i));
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
TEST(FileListOrder, AFolderOverTheTableBeginsWithItsFirstNamesInOrder)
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

    FileList list;
    list.setPath(dir.path());
    ASSERT_EQ(list.listCount(), names.size());
    EXPECT_EQ(firstEntries(list, kTableRows), sorted.mid(0, kTableRows));

    list.setPattern(QStringLiteral("*7.mp3"));
    QStringList matching;
    for (const QString &name : sorted) {
        if (name.endsWith(QStringLiteral("7.mp3"), Qt::CaseInsensitive))
            matching.append(name);
    }
    ASSERT_EQ(list.listCount(), matching.size());
    EXPECT_EQ(firstEntries(list, int(matching.size())), matching);

    list.setPattern(QStringLiteral("*"));
    ASSERT_EQ(list.listCount(), names.size());
    EXPECT_EQ(firstEntries(list, kTableRows), sorted.mid(0, kTableRows));
}

} // namespace
