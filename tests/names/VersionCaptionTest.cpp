/*
 * Checks that versionCaption pads the revision with zeros to at least three digits: 5 gives
 * "1.005", 99 gives "1.099", and 1234 keeps all four digits as "1.1234".
 */
#include "names/VersionCaption.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace tolvane;

namespace {

TEST(VersionCaption, FillsTheRevisionToThreeDigits)
{
    const std::pair<int, QString> cases[] = {
        {0, QStringLiteral("Ver. 1.000  (11/Apr/2002)")},   {5, QStringLiteral("Ver. 1.005  (11/Apr/2002)")},
        {17, QStringLiteral("Ver. 1.017  (11/Apr/2002)")},  {99, QStringLiteral("Ver. 1.099  (11/Apr/2002)")},
        {123, QStringLiteral("Ver. 1.123  (11/Apr/2002)")}, {1234, QStringLiteral("Ver. 1.1234  (11/Apr/2002)")},
    };
    for (const auto &[revision, caption] : cases)
        EXPECT_EQ(versionCaption(revision), caption) << revision;
}

} // namespace
