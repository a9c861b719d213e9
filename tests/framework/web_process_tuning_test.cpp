/*
 * Checks that tune_web_processes fills in only the engine options the environment lacks. It also
 * checks that variables_for_web_processes_only then lists exactly the names it filled in, in the
 * options' order. Each test clears every option name before and after it runs, so neither test
 * depends on the other or leaks settings into later tests.
 */
#include "framework/web_process_tuning.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// An absent variable reads as "(unset)", so a missing option fails as a readable mismatch against
// its expected value.
std::string variable(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value ? value : "(unset)";
}

void unset_all() {
  for (const auto& option : framework::web_process_engine_options()) ::unsetenv(std::string(option.name).c_str());
}

TEST(WebProcessTuning, SetsTheOptionsTheEnvironmentLacks) {
  unset_all();
  framework::tune_web_processes();
  const auto options = framework::web_process_engine_options();
  for (const auto& option : options) EXPECT_EQ(variable(option.name), option.value);
  const auto put_in = framework::variables_for_web_processes_only();
  ASSERT_EQ(put_in.size(), options.size());
  for (std::size_t i = 0; i < options.size(); ++i) EXPECT_EQ(put_in[i], options[i].name);
  unset_all();
}

TEST(WebProcessTuning, KeepsAnOptionTheUserSet) {
  unset_all();
  for (const auto& option : framework::web_process_engine_options()) {
    ::setenv(std::string(option.name).c_str(), "the user's", 1);
  }
  framework::tune_web_processes();
  for (const auto& option : framework::web_process_engine_options()) EXPECT_EQ(variable(option.name), "the user's");
  // Every option was already set, so tune_web_processes filled in nothing and the list must be
  // empty.
  EXPECT_TRUE(framework::variables_for_web_processes_only().empty()) << "the user's own settings reach programs started";
  unset_all();
}

}  // namespace
