// The UTF-8 test that picks a document's decoder has a block-wise fast path;
// it must agree with a plain reading of the rules at every offset, across
// block edges included.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/utf8.hpp"

namespace framework {
namespace {

// Well-formed UTF-8 by the rules themselves: shortest form, no surrogates, at most U+10FFFF.
bool reference_valid(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if ((byte & 0xC0) != 0x80) return false;
      cp = cp << 6 | (byte & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

TEST(Utf8Validation, AgreesWithTheRulesForFaultsAtEveryOffset) {
  const std::vector<std::string> characters = {"a", "\n", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                               "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF"};
  const std::vector<std::string> faults = {
      "\x80",         "\xBF",         "\xC0\xAF",     "\xC1\xBF",     "\xC3",         "\xE2\x82",
      "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
      "\xFF",         "\xF0\x9F\x98", "\xC3\xC3",     "\xE2\x82" "a"};
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    std::string text;
    while (text.size() < 130) text += characters[random() % characters.size()];
    ASSERT_EQ(is_valid_utf8(text), reference_valid(text));
    ASSERT_TRUE(is_valid_utf8(text));
    for (const auto& fault : faults) {
      for (std::size_t at = 0; at <= text.size(); ++at) {
        const std::string broken = text.substr(0, at) + fault + text.substr(at);
        ASSERT_EQ(is_valid_utf8(broken), reference_valid(broken)) << "fault at " << at << " in round " << round;
      }
    }
  }
}

TEST(Utf8Validation, LongAsciiWithOneFaultNearTheEnd) {
  for (std::size_t size : {64u, 95u, 96u, 97u, 1000u}) {
    std::string text(size, 'x');
    EXPECT_TRUE(is_valid_utf8(text));
    for (std::size_t back = 1; back <= 4; ++back) {
      std::string broken = text;
      broken[size - back] = '\xE2';  // a lead whose sequence the text never finishes
      EXPECT_FALSE(is_valid_utf8(broken)) << size << " " << back;
    }
  }
}

}  // namespace
}  // namespace framework
