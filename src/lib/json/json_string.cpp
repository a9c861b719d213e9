#include "lib/json/json_string.hpp"

#include <cstdint>
#include <cstring>

namespace host {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Non-zero when one of the eight bytes is a control, a quote or a backslash.
// Each test is exact for "is there such a byte", which is all the scan asks.
std::uint64_t needs_escape(std::uint64_t word) {
  auto has_zero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighBits; };
  const std::uint64_t control = (word - 0x20 * kOnes) & ~word & kHighBits;
  return control | has_zero(word ^ ('"' * kOnes)) | has_zero(word ^ ('\\' * kOnes));
}

// How many bytes beyond itself `byte` takes once escaped.
std::size_t escape_extra(unsigned char byte) {
  switch (byte) {
    case '"': case '\\': case '\b': case '\f': case '\n': case '\r': case '\t':
      return 1;
    default:
      return byte < 0x20 ? 5 : 0;
  }
}

char* put_escaped(char* p, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  *p++ = '\\';
  switch (byte) {
    case '"': *p++ = '"'; break;
    case '\\': *p++ = '\\'; break;
    case '\b': *p++ = 'b'; break;
    case '\f': *p++ = 'f'; break;
    case '\n': *p++ = 'n'; break;
    case '\r': *p++ = 'r'; break;
    case '\t': *p++ = 't'; break;
    default:
      *p++ = 'u';
      *p++ = '0';
      *p++ = '0';
      *p++ = kHex[byte >> 4];
      *p++ = kHex[byte & 0xF];
      break;
  }
  return p;
}

std::uint64_t load(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

}  // namespace

std::size_t json_string_length(std::string_view text) {
  std::size_t length = text.size() + 2;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    if (!needs_escape(load(text.data() + i))) continue;
    for (std::size_t k = i; k < i + 8; ++k) length += escape_extra(static_cast<unsigned char>(text[k]));
  }
  for (; i < text.size(); ++i) length += escape_extra(static_cast<unsigned char>(text[i]));
  return length;
}

void append_json_string(std::string& out, std::string_view text) {
  const std::size_t at = out.size();
  out.resize_and_overwrite(at + json_string_length(text), [&](char* data, std::size_t) {
    const char* in = text.data();
    const char* const end = in + text.size();
    char* p = data + at;
    *p++ = '"';
    // Clean words are copied as one run when the first byte that needs escaping turns up.
    const char* run = in;
    auto copy_run = [&](const char* upto) {
      std::memcpy(p, run, static_cast<std::size_t>(upto - run));
      p += upto - run;
    };
    auto take = [&](const char* at_byte) {
      const auto byte = static_cast<unsigned char>(*at_byte);
      if (escape_extra(byte) == 0) return;
      copy_run(at_byte);
      p = put_escaped(p, byte);
      run = at_byte + 1;
    };
    for (; end - in >= 8; in += 8) {
      if (!needs_escape(load(in))) continue;
      for (int k = 0; k < 8; ++k) take(in + k);
    }
    for (; in < end; ++in) take(in);
    copy_run(end);
    *p++ = '"';
    return static_cast<std::size_t>(p - data);
  });
}

}  // namespace host
