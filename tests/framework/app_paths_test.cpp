/*
 * Tests framework::config_home, which takes the XDG config value and the home folder as arguments,
 * so the cases need no real environment.
 */
#include "framework/app_paths.hpp"

#include <gtest/gtest.h>

namespace {

struct ConfigHomeCase {
  const char* xdg;
  const char* home;
  const char* expected;  // nullptr: "unknown path"
};

// An XDG value counts only when it is absolute; otherwise home plus "/.config" is used. With
// neither usable the error is "unknown path", e.g. xdg "relative" with home unset.
TEST(ConfigHome, PrefersAnAbsoluteXdgFolderAndFallsBackToHome) {
  const ConfigHomeCase cases[] = {
      {"/x/conf", "/home/u", "/x/conf"},
      {"/x/conf", nullptr, "/x/conf"},
      {nullptr, "/home/u", "/home/u/.config"},
      {"", "/home/u", "/home/u/.config"},
      {"relative/conf", "/home/u", "/home/u/.config"},
      {nullptr, nullptr, nullptr},
      {"", "", nullptr},
      {"relative", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("xdg=") + (c.xdg ? c.xdg : "(unset)") + " home=" + (c.home ? c.home : "(unset)"));
    auto folder = framework::config_home(c.xdg, c.home);
    if (c.expected == nullptr) {
      ASSERT_FALSE(folder);
      EXPECT_EQ(folder.error(), "unknown path");
    } else {
      ASSERT_TRUE(folder) << folder.error();
      EXPECT_EQ(folder->string(), c.expected);
    }
  }
}

}  // namespace
