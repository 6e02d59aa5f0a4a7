/*
 * Checks the exact text of the two rename prompts, the failure message and the confirmation,
 * against whole expected strings, so any change of wording, order or line ends shows.
 */
#include "rename/RenamePrompt.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace tolvane;

namespace {

TEST(RenamePrompt, FailureTextHasSixCrLfLinesAndWhy)
{
    const SysError taken{75, QStringLiteral("Path/File access error: File exists")};
    EXPECT_EQ(renameFailureText(QStringLiteral("old.mp3"), QStringLiteral("new.mp3"), taken),
              QStringLiteral("Error renaming:\r\nold.mp3\r\n to \r\nnew.mp3\r\n\r\nDo you want to continue?\r\n"
                             "Path/File access error: File exists"));
    // Empty names still give their own empty lines, so the message keeps the same layout: the
    // error text always comes last, after the question, with no line end of its own.
    EXPECT_EQ(renameFailureText(QString(), QString(), SysError{76, QStringLiteral("Path not found")}),
              QStringLiteral("Error renaming:\r\n\r\n to \r\n\r\n\r\nDo you want to continue?\r\nPath not found"));
}

TEST(RenamePrompt, TellsTheNameAFileWasLeftUnderAsShown)
{
    // The third field is the name the file was left under; its line feed appears in the expected
    // text as the visible symbol U+240A rather than as a real break, and the name follows the
    // error in parentheses.
    const SysError left{75, QStringLiteral("Path/File access error: File exists"), ".tolvane-1-2\n.tmp"};
    EXPECT_EQ(renameFailureText(QStringLiteral("a"), QStringLiteral("b"), left),
              QStringLiteral("Error renaming:\r\na\r\n to \r\nb\r\n\r\nDo you want to continue?\r\n"
                             "Path/File access error: File exists (the file is now named .tolvane-1-2\u240A.tmp)"));
}

// The question, then the two counts of changed rows, in words that read right for none, one
// and many.
TEST(RenamePrompt, ConfirmationCountsTheRowsToRenameAndThoseMarkedToFail)
{
    // Each count is tried at zero, one and many: zero renames reads "No file", one fail reads "is"
    // where more read "are", and no fails drops the second clause.
    const struct {
        int toRename, toFail;
        const char *counts;
    } cases[] = {
        {12, 2, "12 files will be renamed; 2 are marked to fail."},
        {0, 3, "No file will be renamed; 3 are marked to fail."},
        {0, 0, "No file will be renamed."},
        {1, 0, "1 file will be renamed."},
        {1, 1, "1 file will be renamed; 1 is marked to fail."},
        {0, 1, "No file will be renamed; 1 is marked to fail."},
        {10000, 0, "10000 files will be renamed."},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(renameConfirmText(c.toRename, c.toFail),
                  QStringLiteral("Are you sure you want to continue?\r\n") + QLatin1String(c.counts));
    }
}

} // namespace
