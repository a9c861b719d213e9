#include "framework/web_process_tuning.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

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
  for (const auto& option : framework::web_process_engine_options()) EXPECT_EQ(variable(option.name), option.value);
  unset_all();
}

TEST(WebProcessTuning, KeepsAnOptionTheUserSet) {
  unset_all();
  for (const auto& option : framework::web_process_engine_options()) {
    ::setenv(std::string(option.name).c_str(), "the user's", 1);
  }
  framework::tune_web_processes();
  for (const auto& option : framework::web_process_engine_options()) EXPECT_EQ(variable(option.name), "the user's");
  unset_all();
}

}  // namespace
