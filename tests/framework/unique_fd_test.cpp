/*
 * Checks UniqueFd, which owns one file descriptor. It closes the descriptor once, when destroyed
 * or assigned over, hands it on by move or release without closing it, and tests false when it
 * owns nothing.
 */
#include "framework/unique_fd.hpp"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <utility>

namespace framework {
namespace {

// F_GETFD fails, returning -1, on a descriptor that is not open.
bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(UniqueFd, ClosesWhatItOwnsOnceWhenItGoes) {
  int number = -1;
  {
    UniqueFd first(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(first);
    number = first.get();
    UniqueFd second = std::move(first);
    EXPECT_FALSE(first);  // moved from: owns nothing
    EXPECT_EQ(second.get(), number);
    EXPECT_TRUE(is_open(number));
  }
  EXPECT_FALSE(is_open(number));
}

TEST(UniqueFd, AssigningClosesTheOldDescriptor) {
  UniqueFd held(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  const int old = held.get();
  UniqueFd other(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  const int kept = other.get();
  held = std::move(other);
  EXPECT_FALSE(is_open(old));
  EXPECT_EQ(held.get(), kept);
  EXPECT_TRUE(is_open(kept));
}

TEST(UniqueFd, ReleaseHandsTheDescriptorOverOpenAndCloseReports) {
  UniqueFd held(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  const int number = held.release();
  EXPECT_FALSE(held);
  EXPECT_TRUE(is_open(number));
  UniqueFd again(number);
  // close returns the result of closing, 0 here, and leaves the holder owning nothing.
  EXPECT_EQ(again.close(), 0);
  EXPECT_FALSE(is_open(number));
  EXPECT_EQ(again.close(), 0);  // nothing left to close
  EXPECT_FALSE(UniqueFd(-1));  // a failed open owns nothing
}

}  // namespace
}  // namespace framework
