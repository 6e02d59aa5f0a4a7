// The journal file's format, without a disk: what is written reads back byte for byte, and
// what does not read is told, never taken for a sound plan.
#include "rename/PassJournal.h"

#include <gtest/gtest.h>

using namespace tolvane;
using namespace Qt::StringLiterals;

namespace {

// Builds one pass whose four rows each carry a name the journal must escape, so every format test
// below starts from the same hard input.
PassJournal samplePass()
{
    PassJournal pass;
    pass.pid = 4242;
    pass.startedNs = 1'700'000'000'123'456'789;
    // The folder path holds a "%" and a byte that is not UTF-8, so the round trip checks the
    // path's escaping as well as the rows' names.
    pass.folderPath = "/home/me/Photos 2026/%odd\xff";
    pass.folderDevice = 2049;
    pass.folderInode = 77;
    pass.basis = IdentityBasis::Attributes;
    pass.volume = "uuid:1234-ABCD";
    pass.folderInVolume = "/Photos 2026";
    // Names of every awkward kind: spaces, "%", line breaks, bytes that are not UTF-8.
    for (const auto &[from, to] : {std::pair<QByteArray, QByteArray>{"a b.txt", "a%20b.txt"},
                                   {"line\nbreak", "tab\there"},
                                   {"\xff\xfe", "-"},
                                   {"x", QByteArray(255, 'y')}}) {
        JournalRow row;
        row.oldName = from;
        row.newName = to;
        // The identity's fields are device, inode, size, time and birth time, as the cases of
        // SameFileByTheDisksOwnMeasure show; the inode is 1000 plus the rows already pushed, so
        // the rows get 1000 to 1003, and -1 stands for no birth time.
        row.identity = {2049, 1000 + quint64(pass.rows.size()), 12, 1'600'000'000'000'000'001, -1};
        pass.rows.push_back(row);
    }
    return pass;
}

TEST(PassJournalFormat, APlanAndItsOutcomesReadBackExactly)
{
    const PassJournal pass = samplePass();
    // Rows 0 and 3 end "ok" and row 1 "fail" with 17; row 2's "ok 2" has no line break, so it must
    // be dropped as torn rather than counted, leaving row 2 Planned.
    const QByteArray text = planText(pass) + outcomeLine("ok", 0) + outcomeLine("fail", 1, 17)
        + outcomeLine("ok", 3) + "ok 2"; // the last cut short by a crash
    const ParsedJournal parsed = parseJournal(text);
    ASSERT_TRUE(parsed.fault.isEmpty()) << parsed.fault.toStdString();
    const PassJournal &read = parsed.pass;
    EXPECT_EQ(read.pid, pass.pid);
    EXPECT_EQ(read.startedNs, pass.startedNs);
    EXPECT_EQ(read.folderPath, pass.folderPath);
    EXPECT_EQ(read.folderInode, pass.folderInode);
    EXPECT_EQ(read.basis, IdentityBasis::Attributes);
    EXPECT_EQ(read.volume, pass.volume);
    EXPECT_EQ(read.folderInVolume, pass.folderInVolume);
    ASSERT_EQ(read.rows.size(), pass.rows.size());
    for (size_t i = 0; i < pass.rows.size(); ++i) {
        EXPECT_EQ(read.rows[i].oldName, pass.rows[i].oldName) << i;
        EXPECT_EQ(read.rows[i].newName, pass.rows[i].newName) << i;
        EXPECT_EQ(read.rows[i].identity, pass.rows[i].identity) << i;
    }
    EXPECT_EQ(read.rows[0].state, RowState::AtNew);
    EXPECT_EQ(read.rows[1].state, RowState::AtOld);
    EXPECT_EQ(read.rows[2].state, RowState::Planned);
    // No "end" line follows the outcomes, so the pass reads as unfinished.
    EXPECT_FALSE(read.finished);
    // Every line is plain printable text: no name can break a line or a field.
    const QByteArray plan = planText(pass);
    // char is signed here, so any byte of 0x80 or above is negative and fails the check; the plan
    // must therefore spell such bytes as printable text.
    for (const char c : plan)
        EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << int(c);
}

TEST(PassJournalFormat, HowAPassEndedIsReadFromItsLastLine)
{
    const QByteArray plan = planText(samplePass());
    const struct {
        QByteArray tail;
        PassEnd end;
    } cases[] = {
        {plan, PassEnd::CutShort},
        {plan + "ok 0\nend\n", PassEnd::Finished},
        {plan + "ok 0\nend\nundo\nback 0\n", PassEnd::CutShort},
        {plan + "ok 0\nend\nundo\nback 0\nundone\n", PassEnd::Undone},
        {plan + "ok 0\nrecovered\n", PassEnd::Finished},
        {plan + "ok 0\nen", PassEnd::CutShort},
    };
    // Only the last 64 bytes are handed over, so the pass's end is told from its tail alone:
    // "undo" without a closing "undone" is cut short, "recovered" counts as finished, and a torn
    // "en" is not taken for "end".
    for (const auto &c : cases)
        EXPECT_EQ(passEndFromTail(c.tail.right(64)), c.end) << c.tail.right(20).toStdString();
}

TEST(PassJournalFormat, WhatDoesNotReadIsAFault)
{
    const QByteArray plan = planText(samplePass());
    QByteArray flipped = plan;
    // The byte ten past the first "row " turns into '7', or into '8' if it was '7' already, so it
    // always differs and only the checksum can catch it.
    flipped[flipped.indexOf("row ") + 10] = flipped[flipped.indexOf("row ") + 10] == '7' ? '8' : '7';
    const struct {
        const char *label;
        QByteArray text;
        const char *fault;
    } cases[] = {
        {"empty", "", "cut short"},
        {"cut inside the plan", plan.left(plan.size() / 2), "cut short"},
        {"cut before the plan's end", plan.left(plan.lastIndexOf("plan ")), "cut short"},
        {"random bytes", QByteArray("\x01\x02\xff\xfe random\n\x07", 14), "not a journal"},
        {"another version", "tolvane-journal 2\nwhatever\n", "version 2"},
        {"a changed byte", flipped, "checksum"},
        {"a row lost", plan.left(plan.indexOf("row ")) + plan.mid(plan.indexOf("\n", plan.indexOf("row ")) + 1),
         "lost rows"},
        {"an unknown outcome", plan + "ok 0\nzap 1\n", "an outcome"},
        {"an outcome past the rows", plan + "ok 99\n", "an outcome"},
    };
    for (const auto &c : cases) {
        const ParsedJournal parsed = parseJournal(c.text);
        EXPECT_TRUE(parsed.fault.contains(QLatin1String(c.fault))) << c.label << ": " << parsed.fault.toStdString();
    }
    // The first lines alone are enough to tell the folder.
    const ParsedJournal head = parseJournalHead(plan.left(plan.indexOf("row ") + 6));
    EXPECT_TRUE(head.fault.isEmpty()) << head.fault.toStdString();
    EXPECT_EQ(head.pass.folderPath, samplePass().folderPath);
}

TEST(PassJournalFormat, PrivateNamesTellTheirRow)
{
    const QByteArray id = "1700000000123456789-4242";
    for (const int row : {0, 7, 9999}) {
        for (const bool undoing : {false, true}) {
            // seenUndoing starts as the opposite of the wanted answer, so the check after the call
            // proves rowOfPrivateName wrote it.
            bool seenUndoing = !undoing;
            EXPECT_EQ(rowOfPrivateName(privateName(id, row, undoing), id, &seenUndoing), row);
            EXPECT_EQ(seenUndoing, undoing);
        }
    }
    // Each of these must give -1: no pass id, an empty row number, a row number with a letter, an
    // ordinary file name, and another pass's id that differs only in its last digit.
    for (const QByteArray &other : {QByteArray(".tolvane-4242-3.tmp"), QByteArray(".tolvane-" + id + "-.tmp"),
                                    QByteArray(".tolvane-" + id + "-3x.tmp"), QByteArray("photo.jpg"),
                                    QByteArray(".tolvane-1700000000123456789-4243-3.tmp")})
        EXPECT_EQ(rowOfPrivateName(other, id), -1) << other.toStdString();
}

TEST(PassJournalFormat, SameFileByTheDisksOwnMeasure)
{
    const FileIdentity recorded{1, 2, 100, 5000, 4000};
    // The recorded birth time, 4000, lies before the pass started at 6000; a found file born at
    // 7000 came after the start, so by inode it is a newcomer that was given the old number.
    const qint64 started = 6000;
    const struct {
        const char *label;
        FileIdentity found;
        IdentityBasis basis;
        bool same;
    } cases[] = {
        {"same inode, edited since", {1, 2, 300, 9000, 4000}, IdentityBasis::Inode, true},
        {"another inode", {1, 3, 100, 5000, 4000}, IdentityBasis::Inode, false},
        {"another device", {9, 2, 100, 5000, 4000}, IdentityBasis::Inode, false},
        {"inode given again to a file born later", {1, 2, 100, 5000, 7000}, IdentityBasis::Inode, false},
        {"remounted: new numbers, same attributes", {7, 99, 100, 5000, 4000}, IdentityBasis::Attributes, true},
        {"remounted, no birth time", {7, 99, 100, 5000, -1}, IdentityBasis::Attributes, true},
        {"another size", {7, 99, 101, 5000, 4000}, IdentityBasis::Attributes, false},
        {"another time", {7, 99, 100, 5001, 4000}, IdentityBasis::Attributes, false},
    };
    // Under Inode only device, inode and birth decide, so edits to size and time still match;
    // under Attributes device and inode are ignored, and size and time must agree.
    for (const auto &c : cases)
        EXPECT_EQ(sameFile(recorded, c.found, c.basis, started), c.same) << c.label;
}

} // namespace
