/*
 * Validates UTF-8 and makes lossy copies of text that fails. On x86-64 processors with AVX2,
 * is_valid_utf8 runs a vector pass over whole 32-byte blocks of inputs of at least 64 bytes. It
 * then rechecks the tail with the scalar checker, starting from a character start near the last
 * block boundary; everywhere else the scalar checker runs alone. utf8_lossy copies valid text
 * whole. Otherwise it walks ASCII runs a word at a time and uses scan_sequence to keep well-formed
 * sequences and replace each maximal malformed subpart with one kReplacementCharacter.
 * utf8_sequence and utf8_code_point measure and decode a single sequence.
 */
#include "framework/utf8.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace framework {

namespace {

// Length of the ASCII run at the start of `bytes`, eight bytes at a time.
std::size_t ascii_prefix(const unsigned char* bytes, std::size_t size) {
  std::size_t i = 0;
  // Whole 8-byte words with no high bit are skipped; the byte loop below finds the exact end. For
  // 10 bytes with byte 9 at 0x80 or above: the first word passes, byte 8 passes, and the count
  // stops at 9.
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    // memcpy reads an unaligned word without undefined behaviour.
    std::memcpy(&word, bytes + i, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  while (i < size && bytes[i] < 0x80) ++i;
  return i;
}

// The bounds the first continuation byte after `lead` must keep (the
// standard's lower and upper boundary), and how many continuation bytes follow.
struct LeadByte {
  // 0 marks bytes that cannot start a multi-byte sequence: continuations, C0, C1 and F5 to FF.
  int needed;  // 0: not a lead byte
  unsigned char lower;
  unsigned char upper;
};

LeadByte classify_lead(unsigned char lead) {
  // C0 and C1 are left out, since they could only encode overlong ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF};
  // E0 needs A0 or more next, which rules out overlong three-byte forms; ED stops at 9F, which
  // rules out surrogates.
  if (lead == 0xE0) return {2, 0xA0, 0xBF};
  if (lead == 0xED) return {2, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {2, 0x80, 0xBF};
  // F0 from 90 rules out overlong four-byte forms; F4 up to 8F keeps code points at or below
  // 10FFFF.
  if (lead == 0xF0) return {3, 0x90, 0xBF};
  if (lead == 0xF4) return {3, 0x80, 0x8F};
  if (lead >= 0xF1 && lead <= 0xF3) return {3, 0x80, 0xBF};
  return {0, 0, 0};
}

// Length of the well-formed multi-byte sequence starting at bytes[i], or the
// length of its maximal malformed subpart (at least 1) with `valid` false.
std::size_t scan_sequence(const unsigned char* bytes, std::size_t size, std::size_t i, bool& valid) {
  const LeadByte lead = classify_lead(bytes[i]);
  valid = false;
  // A byte that is not a lead is malformed on its own, with length 1.
  if (lead.needed == 0) return 1;
  std::size_t length = 1;
  unsigned char lower = lead.lower;
  unsigned char upper = lead.upper;
  for (int k = 0; k < lead.needed; ++k) {
    // Input ends mid-sequence, so everything so far is the malformed subpart: E2 82 at the very
    // end gives 2.
    if (i + length >= size) return length;
    const unsigned char byte = bytes[i + length];
    // The out-of-range byte is not part of the subpart and is scanned again as a start of its own.
    // For E0 80, 80 is below A0, so the length is 1 and the next scan starts at 80.
    if (byte < lower || byte > upper) return length;
    // Only the first continuation has special bounds; every later one may be anything from 80 to
    // BF.
    lower = 0x80;
    upper = 0xBF;
    ++length;
  }
  valid = true;
  return length;
}

bool is_valid_utf8_scalar(std::string_view text) {
  // The same rules as scan_sequence, unrolled per sequence length.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  auto continuation = [](unsigned char byte) { return (byte & 0xC0) == 0x80; };
  while (p < end) {
    // Skips 16 ASCII bytes at a time; the per-byte checks resume at the first block that has a
    // high bit.
    while (end - p >= 16) {
      std::uint64_t a, b;
      std::memcpy(&a, p, 8);
      std::memcpy(&b, p + 8, 8);
      if ((a | b) & 0x8080808080808080ULL) break;
      p += 16;
    }
    if (p == end) break;
    const unsigned char lead = *p;
    if (lead < 0x80) {
      ++p;
    } else if (lead < 0xC2) {
      // Lone continuation bytes and the overlong leads C0 and C1 end up here.
      return false;
    } else if (lead < 0xE0) {
      if (end - p < 2 || !continuation(p[1])) return false;
      p += 2;
    } else if (lead < 0xF0) {
      if (end - p < 3 || !continuation(p[1]) || !continuation(p[2])) return false;
      if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F)) return false;
      p += 3;
    } else if (lead < 0xF5) {
      if (end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3])) return false;
      if ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] > 0x8F)) return false;
      p += 4;
    } else {
      // F5 to FF can never appear in UTF-8.
      return false;
    }
  }
  return true;
}

#if defined(__x86_64__)
// Validation 32 bytes at a time by table lookups on the high and low nibbles
// of each byte and its predecessor (the method of Keiser and Lemire,
// "Validating UTF-8 in less than one instruction per byte", 2021). Returns the
// offset of a character start up to which the bytes are valid, or nullopt.
__attribute__((target("avx2"))) __m256i lookup_table(const std::array<std::uint8_t, 16>& entries) {
  // Copies the 16-entry table into both 128-bit lanes, because the byte shuffle looks up within
  // each lane separately.
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(entries.data())));
}

// previous carries the last block across iterations, so checks span block boundaries. Errors are
// ORed together and tested once, after the loop.
__attribute__((target("avx2"))) std::optional<std::size_t> valid_utf8_prefix_avx2(std::string_view text) {
  constexpr std::uint8_t kTooShort = 1 << 0;    // lead then ASCII or lead
  constexpr std::uint8_t kTooLong = 1 << 1;     // ASCII then continuation
  constexpr std::uint8_t kOverlong3 = 1 << 2;   // E0 then 80..9F
  constexpr std::uint8_t kTooLarge = 1 << 3;    // F4 then 90..BF, or F5..FF
  constexpr std::uint8_t kSurrogate = 1 << 4;   // ED then A0..BF
  constexpr std::uint8_t kOverlong2 = 1 << 5;   // C0, C1
  constexpr std::uint8_t kTooLarge1000 = 1 << 6;
  constexpr std::uint8_t kOverlong4 = 1 << 6;   // F0 then 80..8F
  constexpr std::uint8_t kTwoConts = 1 << 7;    // continuation then continuation
  constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;
  const __m256i byte1_high = lookup_table({kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
                                    kTwoConts, kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort,
                                    kTooShort | kOverlong3 | kSurrogate,
                                    kTooShort | kTooLarge | kTooLarge1000 | kOverlong4});
  const __m256i byte1_low = lookup_table({kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
                                   kCarry | kTooLarge, kCarry | kTooLarge | kTooLarge1000,
                                   kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
                                   kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
                                   kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
                                   kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000 | kSurrogate,
                                   kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000});
  const __m256i byte2_high = lookup_table({kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                                    kTooShort,
                                    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,
                                    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
                                    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
                                    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge, kTooShort, kTooShort,
                                    kTooShort, kTooShort});
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  // Non-zero where the last bytes of a block start a sequence it does not finish.
  const __m256i incomplete_above = _mm256_setr_epi8(
      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
      -1, static_cast<char>(0xF0 - 1), static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));

  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  // Only whole 32-byte blocks go through the vector loop; the rest reaches the scalar check
  // through the returned offset.
  const std::size_t blocks_end = text.size() / 32 * 32;
  __m256i previous = _mm256_setzero_si256();
  __m256i previous_incomplete = _mm256_setzero_si256();
  __m256i error = _mm256_setzero_si256();
  for (std::size_t i = 0; i < blocks_end; i += 32) {
    const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
    // An all-ASCII block has no errors of its own, but a sequence the previous block left open
    // becomes an error here.
    if (_mm256_movemask_epi8(input) == 0) {
      error = _mm256_or_si256(error, previous_incomplete);
    } else {
      // Puts the previous block's high half next to this block's low half, so alignr can bring in
      // the 1, 2 or 3 bytes from before the boundary.
      const __m256i shifted = _mm256_permute2x128_si256(previous, input, 0x21);
      const __m256i prev1 = _mm256_alignr_epi8(input, shifted, 15);
      const __m256i prev2 = _mm256_alignr_epi8(input, shifted, 14);
      const __m256i prev3 = _mm256_alignr_epi8(input, shifted, 13);
      const __m256i special = _mm256_and_si256(
          _mm256_and_si256(_mm256_shuffle_epi8(byte1_high, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble)),
                           _mm256_shuffle_epi8(byte1_low, _mm256_and_si256(prev1, nibble))),
          _mm256_shuffle_epi8(byte2_high, _mm256_and_si256(_mm256_srli_epi16(input, 4), nibble)));
      // Bytes two or three after an E0-or-higher or F0-or-higher lead must be continuations. Their
      // 0x80 bit should match the two-continuation flag from the tables, and the xor leaves any
      // mismatch set as an error.
      const __m256i must_continue = _mm256_and_si256(
          _mm256_or_si256(_mm256_subs_epu8(prev2, _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80))),
                          _mm256_subs_epu8(prev3, _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)))),
          _mm256_set1_epi8(static_cast<char>(0x80)));
      error = _mm256_or_si256(error, _mm256_xor_si256(must_continue, special));
      // Non-zero only where the block's last three bytes begin a sequence longer than the room
      // left in the block.
      previous_incomplete = _mm256_subs_epu8(input, incomplete_above);
    }
    previous = input;
  }
  // An error in any block fails the whole text and the scalar pass never runs.
  if (!_mm256_testz_si256(error, error)) return std::nullopt;
  // A sequence the blocks left open is checked again from its lead byte.
  std::size_t start = blocks_end;
  // Moves start back to the farthest non-continuation byte among the last three before blocks_end.
  // That byte is a character start, so a sequence crossing the boundary is rechecked whole. For
  // ...E2 82 before the boundary, start lands on E2 or on an earlier character start within three
  // bytes.
  for (std::size_t back = 1; back <= 3 && back <= blocks_end; ++back) {
    if ((bytes[blocks_end - back] & 0xC0) != 0x80) start = blocks_end - back;
  }
  return start;
}
#endif

}  // namespace

Utf8Sequence utf8_sequence(std::string_view bytes) {
  // bytes must hold at least one byte; ASCII needs no scan and is one valid byte.
  if (static_cast<unsigned char>(bytes[0]) < 0x80) return {1, true};
  bool valid = false;
  const std::size_t length =
      scan_sequence(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0, valid);
  return {length, valid};
}

char32_t utf8_code_point(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  const std::size_t length = sequence.size();
  // Keeps the lead's payload bits; for length 3, 0x7F >> 3 = 0x0F. Each continuation then adds six
  // bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) cp = cp << 6 | (static_cast<unsigned char>(sequence[k]) & 0x3F);
  return cp;
}

bool is_valid_utf8(std::string_view text) {
#if defined(__x86_64__)
  // Detected once per process, on the first call.
  static const bool has_avx2 = __builtin_cpu_supports("avx2");
  if (has_avx2 && text.size() >= 64) {
    auto prefix = valid_utf8_prefix_avx2(text);
    // nullopt means the vector pass already found an error. Otherwise only the bytes from the
    // returned character start are checked again.
    return prefix && is_valid_utf8_scalar(text.substr(*prefix));
  }
#endif
  return is_valid_utf8_scalar(text);
}

std::string utf8_lossy(std::string_view text) {
  // Valid input is copied in one go, without the per-sequence walk.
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
    // Given the whole buffer and offset i, the scan stops at the buffer's end. A malformed part of
    // length k becomes one replacement character, and i skips all k bytes.
    const std::size_t length = scan_sequence(bytes, size, i, valid);
    if (valid) {
      out.append(text.substr(i, length));
    } else {
      append_utf8(out, kReplacementCharacter);
    }
    i += length;
  }
  return out;
}

}  // namespace framework
