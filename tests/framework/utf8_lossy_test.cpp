#include "framework/utf8_lossy.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Lossy, ReplacesEachMaximalBadSequenceOnce) {
  const std::string r = "\xEF\xBF\xBD";
  const std::pair<std::string, std::string> cases[] = {
      {"plain ascii", "plain ascii"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"a\xFF" "b", "a" + r + "b"},
      {"\xE2\x82", r},                          // cut short at the end
      {"\xE2\x82x", r + "x"},                   // cut short before ASCII
      {"\xED\xA0\x80", r + r + r},              // a surrogate is not text
      {"\xC0\xAF", r + r},                      // overlong form
      {"\xF4\x90\x80\x80", r + r + r + r},      // beyond U+10FFFF
      {"\xF0\x9F\x98", r},
      {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(framework::utf8_lossy(input), expected) << input;
}

}  // namespace
