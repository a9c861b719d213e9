#pragma once
// UTF-8 for both layers: the well-formedness test, the replacing decoder, and
// the encoder. Well-formed means shortest form, no surrogates, at most U+10FFFF.

#include <cstddef>
#include <string>
#include <string_view>

namespace framework {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Whether all of `bytes` is well-formed UTF-8. Long texts are checked in
// blocks with vector instructions where the processor has them.
[[nodiscard]] bool is_valid_utf8(std::string_view bytes);

// Bytes read as UTF-8 text, each maximal ill-formed subpart replaced by one
// U+FFFD (the WHATWG decoder's replacing mode). Valid text comes back unchanged.
[[nodiscard]] std::string utf8_lossy(std::string_view bytes);

// The sequence at the start of `bytes` (not empty): its whole length when it
// is well-formed, else the length of its maximal ill-formed subpart (at least 1).
struct Utf8Sequence {
  std::size_t length;
  bool valid;
};
[[nodiscard]] Utf8Sequence utf8_sequence(std::string_view bytes);

// The code point of one well-formed sequence.
[[nodiscard]] char32_t utf8_code_point(std::string_view sequence);

// Writes `code_point` in UTF-8's bit layout (one to four bytes) at `out` and
// returns the end of what it wrote. Surrogates are written like any other
// value below U+10000, for the text readers that carry them through.
constexpr char* put_utf8(char* p, char32_t cp) {
  if (cp < 0x80) {
    *p++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *p++ = static_cast<char>(0xC0 | (cp >> 6));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (cp >> 12));
    *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (cp >> 18));
    *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return p;
}

inline void append_utf8(std::string& out, char32_t cp) {
  char buffer[4];
  out.append(buffer, put_utf8(buffer, cp));
}

}  // namespace framework
