/*
 * Checks that ScopedVariable sets an environment variable while it lives, then restores the value
 * it found or unsets the variable when there was none; the new value replaces the old one, it is
 * not merged.
 */
#include "framework/environment_variable.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kName = "QORVEX_SCOPED_VARIABLE_TEST";

std::string value() {
  const char* value = std::getenv(kName);
  return value ? value : "(unset)";
}

TEST(ScopedVariable, PutsBackTheValueBeforeOrNone) {
  ::unsetenv(kName);
  {
    const framework::ScopedVariable set(kName, "while held");
    EXPECT_EQ(value(), "while held");
  }
  EXPECT_EQ(value(), "(unset)");

  ::setenv(kName, "the user's", 1);
  {
    const framework::ScopedVariable set(kName, "the user's,more");
    EXPECT_EQ(value(), "the user's,more");
  }
  EXPECT_EQ(value(), "the user's");
  ::unsetenv(kName);
}

}  // namespace
