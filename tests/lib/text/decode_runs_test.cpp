// The UTF-16 and windows-1252 decoders take ASCII several units at a time;
// characters that are not ASCII must come out right wherever they fall
// against those blocks, checked against the system's own converter.

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "lib/text/decode.hpp"

namespace host::testing {
namespace {

std::string convert(const std::string& bytes, const char* from) {
  iconv_t cd = iconv_open("UTF-8", from);
  std::string out(bytes.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* to = out.data();
  std::size_t out_left = out.size();
  const std::size_t result = iconv(cd, &in, &in_left, &to, &out_left);
  iconv_close(cd);
  EXPECT_NE(result, static_cast<std::size_t>(-1)) << from;
  out.resize(out.size() - out_left);
  return out;
}

// UTF-16LE of `text` (ASCII letters, with `e` standing for U+00E9, `E` for
// U+20AC and `P` for the pair of U+1F600), in the given byte order.
std::string utf16(const std::string& text, bool big_endian) {
  std::vector<char16_t> units;
  for (char c : text) {
    if (c == 'e') units.push_back(0x00E9);
    else if (c == 'E') units.push_back(0x20AC);
    else if (c == 'P') units.insert(units.end(), {0xD83D, 0xDE00});
    else units.push_back(static_cast<char16_t>(c));
  }
  std::string bytes;
  for (char16_t u : units) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TEST(DecodingRuns, Utf16AgreesWithTheSystemAtEveryOffset) {
  for (const char* special : {"e", "E", "P", "eP", "PP"}) {
    for (std::size_t before = 0; before < 9; ++before) {
      for (std::size_t after = 0; after < 9; ++after) {
        const std::string text = std::string(before, 'a') + special + std::string(after, 'z') + "line\n";
        SCOPED_TRACE(text);
        EXPECT_EQ(decode_utf16(utf16(text, false), false), convert(utf16(text, false), "UTF-16LE"));
        EXPECT_EQ(decode_utf16(utf16(text, true), true), convert(utf16(text, true), "UTF-16BE"));
      }
    }
  }
}

TEST(DecodingRuns, Windows1252AgreesWithTheSystemForEveryByteAtEveryOffset) {
  for (int byte = 0x80; byte < 0x100; ++byte) {
    // The five bytes the system leaves undefined are C1 controls here (checked elsewhere).
    if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) continue;
    for (std::size_t before = 0; before < 9; ++before) {
      const std::string bytes = std::string(before, 'a') + static_cast<char>(byte) + "tail text";
      SCOPED_TRACE(bytes);
      EXPECT_EQ(decode_windows1252(bytes), convert(bytes, "WINDOWS-1252"));
    }
  }
}

}  // namespace
}  // namespace host::testing
