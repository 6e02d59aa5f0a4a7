#include "rename/RenamePrompt.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace tolvane;

namespace {

TEST(RenamePrompt, FailureTextHasSixCrLfLines)
{
    EXPECT_EQ(renameFailureText(QStringLiteral("old.mp3"), QStringLiteral("new.mp3")),
              QStringLiteral("Error renaming:\r\nold.mp3\r\n to \r\nnew.mp3\r\n\r\nDo you want to continue?"));
    EXPECT_EQ(renameFailureText(QString(), QString()),
              QStringLiteral("Error renaming:\r\n\r\n to \r\n\r\n\r\nDo you want to continue?"));
}

} // namespace
