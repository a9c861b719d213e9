// Loading a page again after its process ended, until it keeps ending at once.

#include "framework/page_reloads.hpp"

#include <gtest/gtest.h>

#include "framework/window_notices.hpp"

namespace framework {
namespace {

using namespace std::chrono_literals;
// The clock's epoch; only the offsets added to it matter.
const PageReloads::Clock::time_point start{};

// ended returns whether to load the page again; the third end inside one minute returns false and
// sets given_up, which nothing later clears.
TEST(PageReloads, TheThirdEndWithinAMinuteStopsTheReloading) {
  PageReloads reloads;
  EXPECT_TRUE(reloads.ended(start));
  EXPECT_TRUE(reloads.ended(start + 10s));
  EXPECT_FALSE(reloads.ended(start + 59s));
  EXPECT_TRUE(reloads.given_up());
  // For good: a quiet while later brings no reload back.
  EXPECT_FALSE(reloads.ended(start + 1h));
}

// Ends 31 seconds apart leave at most two in any minute: 0, 31 and 62 span 62 seconds.
TEST(PageReloads, EndsFurtherApartThanAMinuteAreEachReloaded) {
  PageReloads reloads;
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(reloads.ended(start + i * 31s));
  }
  EXPECT_FALSE(reloads.given_up());
}

// A minute old is out: at 60s only the ends at 30s and 60s count, two, so reload; at 61s those at
// 30s, 60s and 61s make three.
TEST(PageReloads, AnEndAMinuteOldNoLongerCounts) {
  PageReloads reloads;
  ASSERT_TRUE(reloads.ended(start));
  ASSERT_TRUE(reloads.ended(start + 30s));
  EXPECT_TRUE(reloads.ended(start + 60s));  // the first is a minute old now
  EXPECT_FALSE(reloads.ended(start + 61s));
}

// Arguments are how the process ended, whether the page was loaded again, and the lost documents;
// an empty list adds no sentence.
TEST(WindowNotices, SayWhatEndedWhatFollowsAndWhatWasLost) {
  EXPECT_EQ(process_ended_notice(ProcessEnd::crashed, true, {}),
            "The page's process crashed; the page was loaded again.");
  EXPECT_EQ(process_ended_notice(ProcessEnd::memory_limit, true, {"big.log", "Untitled-2"}),
            "The page's process ran out of memory; the page was loaded again. Too large to keep, and lost: "
            "big.log, Untitled-2.");
  EXPECT_EQ(process_ended_notice(ProcessEnd::crashed, false, {}),
            "The page's process crashed, 3 times within a minute; it is not loaded again.");
}

// The detail drops its last sentence when no document is unsaved.
TEST(WindowNotices, TheNotRespondingQuestionNamesTheUnsavedDocuments) {
  EXPECT_EQ(not_responding_title("QORVEX Editor"), "QORVEX Editor is not responding");
  EXPECT_EQ(not_responding_detail({"notes.txt", "Untitled-1"}),
            "The window's page does not answer. It may answer if you wait. Closing now loses the unsaved "
            "changes to: notes.txt, Untitled-1.");
  EXPECT_EQ(not_responding_detail({}), "The window's page does not answer. It may answer if you wait.");
}

}  // namespace
}  // namespace framework
