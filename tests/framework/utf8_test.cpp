#include "framework/utf8.hpp"

#include <gtest/gtest.h>

#include <string_view>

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

TEST(Utf8Sequence, TakesAWholeCharacterOrTheLongestPrefixOfOne) {
  struct Case {
    std::string_view bytes;
    std::size_t length;
    bool valid;
    char32_t code_point;  // of a valid sequence
  };
  const Case cases[] = {
      {"a\xC3\xA9", 1, true, U'a'},
      {"\xC3\xA9x", 2, true, U'\u00E9'},
      {"\xE2\x82\xAC", 3, true, U'\u20AC'},
      {"\xF0\x9F\x98\x80", 4, true, U'\U0001F600'},
      {"\xF4\x8F\xBF\xBF", 4, true, U'\U0010FFFF'},
      {"\xE2\x82", 2, false, 0},      // cut short at the end
      {"\xE2\x82x", 2, false, 0},     // cut short before ASCII
      {"\xED\xA0\x80", 1, false, 0}, // a surrogate: its lead alone
      {"\xC0\xAF", 1, false, 0},      // overlong
      {"\x80", 1, false, 0},           // a continuation without a lead
      {"\xFF", 1, false, 0},
  };
  for (const auto& c : cases) {
    const auto sequence = framework::utf8_sequence(c.bytes);
    EXPECT_EQ(sequence.length, c.length) << c.bytes;
    EXPECT_EQ(sequence.valid, c.valid) << c.bytes;
    if (c.valid) {
      EXPECT_EQ(framework::utf8_code_point(c.bytes.substr(0, c.length)), c.code_point) << c.bytes;
    }
  }
}

TEST(Utf8Encoding, WritesWhatTheDecoderReadsBack) {
  for (const char32_t code_point : {U'\0', U'~', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFD', U'\U00010000',
                                    U'\U0010FFFF'}) {
    std::string text;
    framework::append_utf8(text, code_point);
    ASSERT_TRUE(framework::is_valid_utf8(text)) << static_cast<unsigned>(code_point);
    const auto sequence = framework::utf8_sequence(text);
    EXPECT_EQ(sequence.length, text.size());
    EXPECT_EQ(framework::utf8_code_point(text), code_point);
  }
  // Readers that carry an unpaired surrogate through write it in the same layout.
  std::string surrogate;
  framework::append_utf8(surrogate, 0xD800);
  EXPECT_EQ(surrogate, "\xED\xA0\x80");
}

}  // namespace
