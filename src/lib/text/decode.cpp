#include "lib/text/decode.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "framework/utf8.hpp"

namespace host {

namespace {

using framework::kReplacementCharacter;
using framework::put_utf8;

// windows-1252's 0x80..0x9F; the five bytes it leaves open map to the C1 controls.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// A character's UTF-8 bytes, padded to four so they can be copied as one word.
struct Utf8Form {
  std::array<char, 4> bytes;
  std::size_t length;
};

constexpr Utf8Form utf8_form(char32_t cp) {
  Utf8Form form{};
  form.length = static_cast<std::size_t>(put_utf8(form.bytes.data(), cp) - form.bytes.data());
  return form;
}

// Every windows-1252 byte as UTF-8.
constexpr auto kWindows1252Utf8 = [] {
  std::array<Utf8Form, 256> table{};
  for (char32_t byte = 0; byte < 256; ++byte) {
    table[byte] = utf8_form(byte >= 0x80 && byte < 0xA0 ? char32_t{kWindows1252High[byte - 0x80]} : byte);
  }
  return table;
}();

}  // namespace

std::string decode_utf16(std::string_view text, bool big_endian) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t units = text.size() / 2;
  // In memory order, four units are ASCII when every high byte is zero and
  // every low byte is below 0x80.
  const std::uint64_t non_ascii = big_endian ? 0x80FF80FF80FF80FFULL : 0xFF80FF80FF80FF80ULL;
  const std::size_t low = big_endian ? 1 : 0;
  std::string out;
  // Each unit gives at most three bytes (a pair gives four for two units).
  out.resize_and_overwrite(units * 3 + 3, [&](char* start, std::size_t) {
    char* p = start;
    char16_t lead_surrogate = 0;
    std::size_t u = 0;
    while (u < units) {
      if (lead_surrogate == 0 && u + 4 <= units) {
        std::uint64_t four;
        std::memcpy(&four, bytes + 2 * u, 8);
        if ((four & non_ascii) == 0) {
          for (std::size_t k = 0; k < 4; ++k) p[k] = static_cast<char>(bytes[2 * (u + k) + low]);
          p += 4;
          u += 4;
          continue;
        }
      }
      const unsigned char a = bytes[2 * u];
      const unsigned char b = bytes[2 * u + 1];
      ++u;
      const char16_t unit = big_endian ? static_cast<char16_t>(a << 8 | b) : static_cast<char16_t>(b << 8 | a);
      if (lead_surrogate != 0) {
        const char16_t lead = std::exchange(lead_surrogate, 0);
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
          p = put_utf8(p, 0x10000 + ((char32_t{lead} - 0xD800) << 10) + (unit - 0xDC00));
          continue;
        }
        p = put_utf8(p, kReplacementCharacter);  // the unit itself is decoded below
      }
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        lead_surrogate = unit;
      } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        p = put_utf8(p, kReplacementCharacter);
      } else {
        p = put_utf8(p, unit);
      }
    }
    // A lone last byte and a lead surrogate left open end in one replacement.
    if (lead_surrogate != 0 || text.size() % 2 != 0) p = put_utf8(p, kReplacementCharacter);
    return static_cast<std::size_t>(p - start);
  });
  return out;
}

std::string decode_windows1252(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  auto ascii_word = [&](std::size_t i) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    return (word & 0x8080808080808080ULL) == 0;
  };
  // Count first, so the text is allocated once, exactly.
  std::size_t length = 0;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    if (ascii_word(i)) {
      length += 8;
    } else {
      for (std::size_t k = i; k < i + 8; ++k) length += kWindows1252Utf8[bytes[k]].length;
    }
  }
  for (; i < size; ++i) length += kWindows1252Utf8[bytes[i]].length;
  std::string out;
  // Every character is written as four bytes and the end moved by its length: three spare bytes.
  out.resize_and_overwrite(length + 3, [&](char* start, std::size_t) {
    char* p = start;
    auto put = [&](unsigned char byte) {
      const Utf8Form& form = kWindows1252Utf8[byte];
      std::memcpy(p, form.bytes.data(), 4);
      p += form.length;
    };
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      if (ascii_word(i)) {
        std::memcpy(p, bytes + i, 8);
        p += 8;
      } else {
        for (std::size_t k = i; k < i + 8; ++k) put(bytes[k]);
      }
    }
    for (; i < size; ++i) put(bytes[i]);
    return length;
  });
  return out;
}

std::string decode_document(std::string bytes) {
  const std::string_view view = bytes;
  if (view.starts_with("\xFF\xFE")) return decode_utf16(view.substr(2), false);
  if (view.starts_with("\xFE\xFF")) return decode_utf16(view.substr(2), true);
  const bool marked = view.starts_with("\xEF\xBB\xBF");
  const std::string_view body = view.substr(marked ? 3 : 0);
  // UTF-8 without a single replacement is the bytes as they are, so valid
  // text keeps the buffer it was read into.
  if (framework::is_valid_utf8(body)) {
    if (marked) bytes.erase(0, 3);
    return bytes;
  }
  return marked ? framework::utf8_lossy(body) : decode_windows1252(body);
}

}  // namespace host
