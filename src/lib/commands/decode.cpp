/*
 * Turns the raw bytes of a document into UTF-8 text. decode_document picks the decoder by
 * byte-order mark, keeps bytes that already form valid UTF-8 unchanged, and reads anything else as
 * windows-1252. The UTF-8 checker and the repairer share ascii_prefix as a fast path over plain
 * ASCII, and scan_sequence to measure each multi-byte sequence. Each malformed part becomes one
 * U+FFFD, written by append_utf8.
 */
#include "lib/commands/decode.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace host {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Callers pass code points up to 0x10FFFF. For example, 0xFFFD falls in the three-byte branch and
// is written as EF BF BD.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Length of the ASCII run at the start of `bytes`, eight bytes at a time.
std::size_t ascii_prefix(const unsigned char* bytes, std::size_t size) {
  std::size_t i = 0;
  // memcpy reads the eight bytes without needing alignment. A word with a high bit set stops the
  // loop, and the byte loop below then finds the exact position within it, or finishes a tail
  // shorter than eight.
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  while (i < size && bytes[i] < 0x80) ++i;
  return i;
}

// The bounds the first continuation byte after `lead` must keep (the
// standard's lower and upper boundary), and how many continuation bytes follow.
struct LeadByte {
  int needed;  // 0: not a lead byte
  unsigned char lower;
  unsigned char upper;
};

LeadByte classify_lead(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF};
  if (lead == 0xE0) return {2, 0xA0, 0xBF};
  if (lead == 0xED) return {2, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {2, 0x80, 0xBF};
  if (lead == 0xF0) return {3, 0x90, 0xBF};
  if (lead == 0xF4) return {3, 0x80, 0x8F};
  if (lead >= 0xF1 && lead <= 0xF3) return {3, 0x80, 0xBF};
  return {0, 0, 0};
}

// Length of the well-formed sequence starting at bytes[i], or the length of
// its maximal malformed subpart (at least 1) with `valid` false.
std::size_t scan_sequence(const unsigned char* bytes, std::size_t size, std::size_t i, bool& valid) {
  // Example: E0 80 fails at once because 0x80 is below the 0xA0 lower bound, returning 1. F0 9F 41
  // accepts 9F and then refuses 41, returning 2 as one malformed part.
  const LeadByte lead = classify_lead(bytes[i]);
  valid = false;
  if (lead.needed == 0) return 1;
  std::size_t length = 1;
  unsigned char lower = lead.lower;
  unsigned char upper = lead.upper;
  for (int k = 0; k < lead.needed; ++k) {
    // A sequence cut off by the end of the input is malformed, with the bytes it did have counted
    // into its length.
    if (i + length >= size) return length;
    const unsigned char byte = bytes[i + length];
    if (byte < lower || byte > upper) return length;
    // Only the first continuation byte has narrowed bounds; the rest take the full 0x80..0xBF
    // range.
    lower = 0x80;
    upper = 0xBF;
    ++length;
  }
  valid = true;
  return length;
}

// windows-1252's 0x80..0x9F; the five bytes it leaves open map to the C1 controls.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

bool is_valid_utf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    i += ascii_prefix(bytes + i, size - i);
    // Input that ends in an ASCII run finishes here. Empty input never enters the loop and counts
    // as valid.
    if (i == size) break;
    bool valid = false;
    i += scan_sequence(bytes, size, i, valid);
    if (!valid) return false;
  }
  return true;
}

std::string decode_utf8(std::string_view text) {
  // Valid input is copied as is, so the repair loop below runs only when at least one sequence is
  // malformed.
  if (is_valid_utf8(text)) return std::string(text);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::string out;
  out.reserve(size + size / 2);
  std::size_t i = 0;
  while (i < size) {
    const std::size_t run = ascii_prefix(bytes + i, size - i);
    out.append(text.substr(i, run));
    i += run;
    if (i == size) break;
    bool valid = false;
    const std::size_t length = scan_sequence(bytes, size, i, valid);
    if (valid) {
      out.append(text.substr(i, length));
    } else {
      // One replacement per malformed part, and the scan resumes right after it, so F0 9F 41
      // becomes U+FFFD followed by A.
      append_utf8(out, kReplacement);
    }
    i += length;
  }
  return out;
}

std::string decode_utf16(std::string_view text, bool big_endian) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  // A trailing odd byte belongs to no unit and is reported after the loop.
  const std::size_t units = text.size() / 2;
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  // Zero means no open lead surrogate, since every real lead is at least 0xD800.
  char16_t lead_surrogate = 0;
  for (std::size_t u = 0; u < units; ++u) {
    const unsigned char a = bytes[2 * u];
    const unsigned char b = bytes[2 * u + 1];
    const char16_t unit = big_endian ? static_cast<char16_t>(a << 8 | b) : static_cast<char16_t>(b << 8 | a);
    if (lead_surrogate != 0) {
      const char16_t lead = std::exchange(lead_surrogate, 0);
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        // Example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written in four
        // bytes.
        append_utf8(out, 0x10000 + ((char32_t{lead} - 0xD800) << 10) + (unit - 0xDC00));
        continue;
      }
      append_utf8(out, kReplacement);  // the unit itself is decoded below
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      lead_surrogate = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      // A trail surrogate with no lead before it stands alone and becomes a replacement.
      append_utf8(out, kReplacement);
    } else {
      append_utf8(out, unit);
    }
  }
  // A lone last byte and a lead surrogate left open end in one replacement.
  if (lead_surrogate != 0 || text.size() % 2 != 0) append_utf8(out, kReplacement);
  return out;
}

std::string decode_windows1252(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::string out;
  out.reserve(size + size / 2);
  std::size_t i = 0;
  while (i < size) {
    const std::size_t run = ascii_prefix(bytes + i, size - i);
    out.append(text.substr(i, run));
    i += run;
    if (i == size) break;
    const unsigned char byte = bytes[i++];
    // Bytes 0xA0..0xFF map to the code point of the same value and 0x80..0x9F go through the
    // table, so every byte yields output and this decoder never refuses.
    append_utf8(out, byte < 0xA0 ? char32_t{kWindows1252High[byte - 0x80]} : char32_t{byte});
  }
  return out;
}

std::string decode_document(std::string_view bytes) {
  auto starts_with = [&](std::string_view mark) { return bytes.starts_with(mark); };
  // A UTF-8 mark is stripped and the rest is repaired with replacements. Unmarked input that is
  // not valid UTF-8 is instead read whole as windows-1252.
  if (starts_with("\xEF\xBB\xBF")) return decode_utf8(bytes.substr(3));
  // FF FE selects little-endian and FE FF big-endian, with the two mark bytes stripped before
  // decoding.
  if (starts_with("\xFF\xFE")) return decode_utf16(bytes.substr(2), false);
  if (starts_with("\xFE\xFF")) return decode_utf16(bytes.substr(2), true);
  // Decoding as UTF-8 without a single replacement leaves the bytes as they are.
  if (is_valid_utf8(bytes)) return std::string(bytes);
  return decode_windows1252(bytes);
}

}  // namespace host
