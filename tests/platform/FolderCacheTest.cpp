// When the folder cache hands out the listing it holds and when it reads the folder again, with
// a clock and folder stamps of the test's own, so no test waits for time to pass.
#include "platform/FolderCache.h"

#include <gtest/gtest.h>

using namespace tolvane;

namespace {

constexpr long long kMs = 1'000'000;

// A folder and a clock the test sets by hand.
struct FakeSystem {
    std::optional<FolderStamp> stamp = FolderStamp{1, 2, 1000 * kMs, 1000 * kMs};
    bool fineTimes = true;
    long long monotonic = 0;
    long long wall = 2000 * kMs;
    bool unreadable = false;
    int reads = 0;

    FolderCacheSystem system()
    {
        return {[this](const QString &) { return stamp; },
                [this](const QString &) { return fineTimes; },
                [this] { return monotonic; },
                [this] { return wall; },
                [this](const QString &, bool) {
                    ++reads;
                    FolderListing listing;
                    if (unreadable)
                        listing.error = {ErrorNumber::PermissionDenied, QStringLiteral("Permission denied")};
                    return listing;
                }};
    }
};

struct CacheCase {
    const char *label;
    // What happens between the first reading and the second asking.
    std::function<void(FakeSystem &)> meanwhile;
    bool readAgain;
    bool forceRead = false;
    QString secondPath = QStringLiteral("/music");
};

void PrintTo(const CacheCase &c, std::ostream *os)
{
    *os << c.label;
}

class FolderCacheRules : public ::testing::TestWithParam<CacheCase>
{
};

TEST_P(FolderCacheRules, ReadsTheFolderAgainExactlyWhenItMayHaveChanged)
{
    const CacheCase &c = GetParam();
    FakeSystem fake;
    FolderCache cache(fake.system());
    SysError error;
    const auto firstListing = cache.listing(QStringLiteral("/music"), false, &error);
    ASSERT_TRUE(firstListing);
    ASSERT_EQ(fake.reads, 1);

    c.meanwhile(fake);
    const auto second = cache.listing(c.secondPath, false, &error, c.forceRead);
    ASSERT_TRUE(second);
    EXPECT_EQ(fake.reads, c.readAgain ? 2 : 1);
    EXPECT_EQ(second == firstListing, !c.readAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderCacheRules,
    ::testing::Values(
        // Read a second after its last change: settled, kept while its stamp holds.
        CacheCase{"SettledAndUnchanged", [](FakeSystem &f) { f.monotonic += 5000 * kMs; }, false},
        CacheCase{"ModifiedSince", [](FakeSystem &f) { f.stamp->modified += 1; }, true},
        CacheCase{"InodeChangedSince", [](FakeSystem &f) { f.stamp->changed += 1; }, true},
        CacheCase{"ReplacedByAnotherFolder", [](FakeSystem &f) { f.stamp->inode = 99; }, true},
        CacheCase{"OnAnotherDevice", [](FakeSystem &f) { f.stamp->device = 7; }, true},
        CacheCase{"GoneSince", [](FakeSystem &f) { f.stamp.reset(); }, true},
        CacheCase{"AnotherFolder", [](FakeSystem &) {}, true, false, QStringLiteral("/films")},
        CacheCase{"AskedToReadAgain", [](FakeSystem &) {}, true, true}),
    [](const ::testing::TestParamInfo<CacheCase> &info) { return std::string(info.param.label); });

struct SettleCase {
    const char *label;
    long long readAfterChange; // how long after the folder's last change it was read
    bool fineTimes;
    long long askedAfterRead;  // how long after that reading it is asked for again
    bool readAgain;
};

void PrintTo(const SettleCase &c, std::ostream *os)
{
    *os << c.label;
}

class FolderCacheSettling : public ::testing::TestWithParam<SettleCase>
{
};

// A folder read right after a change might change again within the same tick of the file
// system's clock, leaving its times as they were: such a listing is trusted only while it is
// a few milliseconds old. So is any listing on a file system whose folder times prove nothing.
TEST_P(FolderCacheSettling, TrustsAnUnchangedStampOnlyWhenItProvesSomething)
{
    const SettleCase &c = GetParam();
    FakeSystem fake;
    fake.fineTimes = c.fineTimes;
    fake.wall = fake.stamp->modified + c.readAfterChange;
    FolderCache cache(fake.system());
    SysError error;
    ASSERT_TRUE(cache.listing(QStringLiteral("/music"), false, &error));
    fake.monotonic += c.askedAfterRead;
    ASSERT_TRUE(cache.listing(QStringLiteral("/music"), false, &error));
    EXPECT_EQ(fake.reads, c.readAgain ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderCacheSettling,
    ::testing::Values(
        SettleCase{"SettledLongAgo", 1000 * kMs, true, 1000 * kMs, false},
        SettleCase{"SettledJustPastTheTick", FolderCache::kSettleNanoseconds + 1, true, 1000 * kMs, false},
        SettleCase{"ReadWithinTheTickAskedAtOnce", FolderCache::kSettleNanoseconds, true,
                   FolderCache::kFreshNanoseconds - 1, false},
        SettleCase{"ReadWithinTheTickAskedLater", FolderCache::kSettleNanoseconds, true,
                   FolderCache::kFreshNanoseconds, true},
        SettleCase{"CoarseTimesAskedAtOnce", 1000 * kMs, false, FolderCache::kFreshNanoseconds - 1, false},
        SettleCase{"CoarseTimesAskedLater", 1000 * kMs, false, FolderCache::kFreshNanoseconds, true}),
    [](const ::testing::TestParamInfo<SettleCase> &info) { return std::string(info.param.label); });

TEST(FolderCache, AFolderThatCannotBeReadGivesItsErrorAndForgetsTheListing)
{
    FakeSystem fake;
    FolderCache cache(fake.system());
    SysError error;
    ASSERT_TRUE(cache.listing(QStringLiteral("/music"), false, &error));
    fake.unreadable = true;
    EXPECT_EQ(cache.listing(QStringLiteral("/music"), false, &error, true), nullptr);
    EXPECT_EQ(error.number, ErrorNumber::PermissionDenied);
    fake.unreadable = false;
    fake.monotonic += 5000 * kMs;
    EXPECT_TRUE(cache.listing(QStringLiteral("/music"), false, &error));
    EXPECT_EQ(fake.reads, 3);
}

} // namespace
