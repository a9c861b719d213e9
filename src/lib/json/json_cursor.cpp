/*
 * Pull-style JSON reader over a text held by JsonCursor: callers ask for the value they expect
 * next, and each call skips whitespace with peek, reads just that value and advances at_. Every
 * failure throws JsonFault with a message and an offset; fail uses the current offset, fail_peeked
 * one past it, and position_in turns an offset into line and column words. Arrays and objects are
 * read by looping on next_element, or next_key then colon, and ending with close_array or
 * close_object; enter counts nesting against depth_left_, and finish refuses anything after the
 * last value.
 */
#include "lib/json/json_cursor.hpp"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/utf8.hpp"
#include "lib/json/double_text.hpp"

namespace host {

namespace {

using framework::append_utf8;

// The reader's own words, as the page and the user see them.
constexpr std::string_view kEofValue = "EOF while parsing a value";
constexpr std::string_view kEofList = "EOF while parsing a list";
constexpr std::string_view kEofObject = "EOF while parsing an object";
constexpr std::string_view kEofString = "EOF while parsing a string";
constexpr std::string_view kExpectedColon = "expected `:`";
constexpr std::string_view kExpectedListCommaOrEnd = "expected `,` or `]`";
constexpr std::string_view kExpectedObjectCommaOrEnd = "expected `,` or `}`";
constexpr std::string_view kExpectedIdent = "expected ident";
constexpr std::string_view kExpectedValue = "expected value";
constexpr std::string_view kInvalidEscape = "invalid escape";
constexpr std::string_view kInvalidNumber = "invalid number";
constexpr std::string_view kNumberOutOfRange = "number out of range";
constexpr std::string_view kControlCharacter =
    "control character (\\u0000-\\u001F) found while parsing a string";
constexpr std::string_view kKeyMustBeAString = "key must be a string";
constexpr std::string_view kLoneSurrogate = "lone leading surrogate in hex escape";
constexpr std::string_view kUnexpectedEndOfHexEscape = "unexpected end of hex escape";
constexpr std::string_view kTrailingComma = "trailing comma";
constexpr std::string_view kTrailingCharacters = "trailing characters";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A found string as a message quotes it: in double quotes, with quotes,
// backslashes and control characters escaped.
std::string quoted_for_message(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      // Named escapes come first; each continue skips the generic control-character check below.
      case '\0': out += "\\0"; continue;
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      case '\n': out += "\\n"; continue;
      case '\\': out += "\\\\"; continue;
      case '"': out += "\\\""; continue;
      default: break;
    }
    // C1 controls arrive as 0xC2 0x80..0x9F.
    const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c < 0x20 || c == 0x7F || c1) {
      const unsigned code = c1 ? static_cast<unsigned char>(text[++i]) : c;
      out += "\\u{";
      if (code >= 0x10) out += kHex[code >> 4];
      out += kHex[code & 0xF];
      out += '}';
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

// JSON number text to double, whatever locale the process has switched to.
double to_double(std::string_view literal) {
  // The C locale is made once, on first use, and shared by every call, so strtod_l always takes
  // '.' as the decimal point.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  // Copied because strtod_l needs a terminated string and the literal is a view into the whole
  // text.
  const std::string text(literal);
  return strtod_l(text.c_str(), nullptr, c_locale);
}

}  // namespace

std::string position_in(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, offset);
  const auto last_break = before.rfind('\n');
  const std::size_t line_start = last_break == std::string_view::npos ? 0 : last_break + 1;
  const auto line = 1 + std::ranges::count(before.substr(0, line_start), '\n');
  return " at line " + std::to_string(line) + " column " + std::to_string(offset - line_start);
}

// A number kept in the form it was read: integers exact in 64 bits, everything else as a double,
// so u32 can tell an integer from a float and name either in its message.
struct JsonCursor::Number {
  enum class Kind { unsigned_integer, negative_integer, floating } kind = Kind::unsigned_integer;
  std::uint64_t magnitude = 0;  // unsigned integers
  std::int64_t negative = 0;    // negative integers
  double floating = 0;

  // The wording of a type or range error, such as "integer `-3`" or "floating point `1.5`".
  [[nodiscard]] std::string describe() const {
    switch (kind) {
      case Kind::unsigned_integer:
        return "integer `" + std::to_string(magnitude) + "`";
      case Kind::negative_integer:
        return "integer `" + std::to_string(negative) + "`";
      case Kind::floating:
        break;
    }
    return "floating point `" + shortest_double_text(floating) + "`";
  }
};

void JsonCursor::fail(std::string_view message) const { throw JsonFault{std::string(message), at_}; }

// Points one past the current offset, at the peeked character, but never past the text's end.
void JsonCursor::fail_peeked(std::string_view message) const {
  throw JsonFault{std::string(message), std::min(text_.size(), at_ + 1)};
}

// Skips JSON whitespace by advancing at_, so after a peek the cursor sits on the returned
// character, unconsumed; nullopt means only whitespace remained.
std::optional<char> JsonCursor::peek() {
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return c;
    ++at_;
  }
  return std::nullopt;
}

std::string JsonCursor::string() {
  const auto c = peek();
  if (!c) fail_peeked(kEofValue);
  // wrong_type never returns: it throws after naming what it found.
  if (*c != '"') wrong_type("a string");
  ++at_;
  return string_body(true);
}

std::optional<std::string> JsonCursor::optional_string() {
  // Any value starting with 'n' is taken as null; literal throws unless it really spells null.
  if (peek() == 'n') {
    literal('n');
    return std::nullopt;
  }
  return string();
}

bool JsonCursor::boolean() {
  const auto c = peek();
  if (!c) fail_peeked(kEofValue);
  if (*c == 't' || *c == 'f') {
    literal(*c);
    return *c == 't';
  }
  wrong_type("a boolean");
}

std::uint32_t JsonCursor::u32() {
  const Number n = number("u32");
  // A float such as 3.0 is a type error, while -1 or 4294967296 is a value error, each message
  // naming the number found.
  if (n.kind == Number::Kind::floating) fail("invalid type: " + n.describe() + ", expected u32");
  if (n.kind == Number::Kind::negative_integer || n.magnitude > std::numeric_limits<std::uint32_t>::max()) {
    fail("invalid value: " + n.describe() + ", expected u32");
  }
  return static_cast<std::uint32_t>(n.magnitude);
}

double JsonCursor::f64() {
  const Number n = number("f64");
  switch (n.kind) {
    case Number::Kind::unsigned_integer:
      // Integers are read exactly and then converted, which can round once past 2^53.
      return static_cast<double>(n.magnitude);
    case Number::Kind::negative_integer:
      return static_cast<double>(n.negative);
    case Number::Kind::floating:
      break;
  }
  return n.floating;
}

// Consumes one value of any kind without keeping it, checking its syntax on the way; strings are
// not checked for lone surrogates nor numbers for range, so a skipped value may hold what a typed
// read refuses.
void JsonCursor::skip_value() {
  const auto c = peek();
  if (!c) fail_peeked(kEofValue);
  switch (*c) {
    case 'n':
    case 't':
    case 'f':
      literal(*c);
      return;
    case '-':
      ++at_;
      (void)number_after_sign(false, false);
      return;
    case '"':
      ++at_;
      (void)string_body(false);
      return;
    case '[': {
      // Skipped containers still count toward the nesting limit.
      enter();
      ++at_;
      bool first = true;
      while (next_element(first)) skip_value();
      close_array();
      return;
    }
    case '{': {
      enter();
      ++at_;
      bool first = true;
      while (key(first, false)) {
        colon();
        skip_value();
      }
      close_object();
      return;
    }
    default:
      // Only a digit can start a positive number, so anything else here is not a value.
      if (!is_digit(*c)) fail_peeked(kExpectedValue);
      (void)number_after_sign(true, false);
  }
}

char JsonCursor::open_array_or_object(std::string_view expected) { return open("[{", expected); }
void JsonCursor::open_array(std::string_view expected) { (void)open("[", expected); }
void JsonCursor::open_object(std::string_view expected) { (void)open("{", expected); }

// Shared by the three open methods: accepts only the listed brackets, counts one level of nesting
// and returns the bracket it consumed.
char JsonCursor::open(std::string_view brackets, std::string_view expected) {
  const auto c = peek();
  if (!c) fail_peeked(kEofValue);
  if (brackets.find(*c) == std::string_view::npos) wrong_type(expected);
  enter();
  ++at_;
  return *c;
}

// Past the comma before the next member of a list or map: its first byte, not
// consumed; nullopt at the `close` that ends the container.
std::optional<char> JsonCursor::next_member(bool& first, char close, std::string_view eof,
                                            std::string_view expected_comma_or_close) {
  auto c = peek();
  if (!c) fail_peeked(eof);
  if (*c == close) return std::nullopt;
  // A comma is taken only after a member; before the first none is consumed, and a missing comma
  // later, as in "[1 2]", fails at the character found.
  if (*c == ',' && !first) {
    ++at_;
    c = peek();
  } else if (first) {
    first = false;
  } else {
    fail_peeked(expected_comma_or_close);
  }
  // A comma at the very end of the text gives "EOF while parsing a value".
  if (!c) fail_peeked(kEofValue);
  return c;
}

bool JsonCursor::next_element(bool& first) {
  const auto c = next_member(first, ']', kEofList, kExpectedListCommaOrEnd);
  if (!c) return false;
  // After a comma a ']' means a trailing comma, so "[1,]" fails here, while "[]" already returned
  // false in next_member before any comma.
  if (*c == ']') fail_peeked(kTrailingComma);
  return true;
}

void JsonCursor::close_array() {
  end_array();
  leave();
}

std::optional<std::string> JsonCursor::next_key(bool& first) { return key(first, true); }

// validate is false only while skip_value walks an object, so skipped keys may keep lone
// surrogates.
std::optional<std::string> JsonCursor::key(bool& first, bool validate) {
  const auto c = next_member(first, '}', kEofObject, kExpectedObjectCommaOrEnd);
  if (!c) return std::nullopt;
  // After a comma, '}' is a trailing comma; any other character that is not a quote starts a key
  // that is not a string.
  if (*c != '"') fail_peeked(*c == '}' ? kTrailingComma : kKeyMustBeAString);
  ++at_;
  return string_body(validate);
}

void JsonCursor::colon() {
  const auto c = peek();
  if (!c) fail_peeked(kEofObject);
  if (*c != ':') fail_peeked(kExpectedColon);
  ++at_;
}

void JsonCursor::close_object() {
  end_object();
  leave();
}

void JsonCursor::fail_in_object(const std::string& message) {
  // Steps past a closing brace first, so the reported offset lies just after the object.
  if (peek() == '}') ++at_;
  fail(message);
}

// Likewise steps past ']', or past a comma and the whitespace after it, so the offset lands on the
// next element.
void JsonCursor::fail_in_array(const std::string& message) {
  const auto c = peek();
  if (c == ']') {
    ++at_;
  } else if (c == ',') {
    ++at_;
    (void)peek();
  }
  fail(message);
}

void JsonCursor::finish() {
  // Only whitespace may follow the top-level value.
  if (peek()) fail_peeked(kTrailingCharacters);
}

// Something other than `expected` stands next: consume a scalar to name it in
// the message, or name a container without entering it.
void JsonCursor::wrong_type(std::string_view expected) {
  std::string found;
  // At the text's end c becomes '\0', which matches no case and fails with "expected value".
  const char c = peek().value_or('\0');
  if (c == 'n') {
    literal(c);
    found = "null";
  } else if (c == 't' || c == 'f') {
    literal(c);
    found = c == 't' ? "boolean `true`" : "boolean `false`";
  } else if (c == '-') {
    ++at_;
    // Scalars are consumed whole so the message can name them, e.g. "invalid type: integer `5`,
    // expected a string"; a bracket is only named and stays unconsumed.
    found = number_after_sign(false, true).describe();
  } else if (is_digit(c)) {
    found = number_after_sign(true, true).describe();
  } else if (c == '"') {
    ++at_;
    found = "string " + quoted_for_message(string_body(true));
  } else if (c == '[') {
    found = "sequence";
  } else if (c == '{') {
    found = "map";
  } else {
    fail_peeked(kExpectedValue);
  }
  fail("invalid type: " + found + ", expected " + std::string(expected));
}

void JsonCursor::enter() {
  // Each container entered costs one; the one that brings the count to zero fails, with the offset
  // one past its bracket.
  if (--depth_left_ == 0) fail_peeked(RECURSION_LIMIT_EXCEEDED);
}

// null, true or false, whose first letter `lead` stands next.
void JsonCursor::literal(char lead) {
  ++at_;
  // Checks the remaining letters one at a time: "nul" at the end fails with "EOF while parsing a
  // value", "nulx" with "expected ident" at offset 4, just past the wrong letter.
  for (char expected : std::string_view(lead == 'n' ? "ull" : lead == 't' ? "rue" : "alse")) {
    if (at_ >= text_.size()) fail(kEofValue);
    if (text_[at_++] != expected) fail(kExpectedIdent);
  }
}

JsonCursor::Number JsonCursor::number(std::string_view expected) {
  const auto c = peek();
  if (!c) fail_peeked(kEofValue);
  if (*c == '-') {
    ++at_;
    return number_after_sign(false, true);
  }
  if (is_digit(*c)) return number_after_sign(true, true);
  // wrong_type throws, naming the non-number found.
  wrong_type(expected);
}

// Reads a number whose sign, if any, is consumed already. Unchecked numbers
// are being skipped and may exceed the range of a double.
JsonCursor::Number JsonCursor::number_after_sign(bool positive, bool checked) {
  // For a negative number the literal starts one back, at the sign, so the double conversion sees
  // it.
  const std::size_t start = positive ? at_ : at_ - 1;
  if (at_ >= text_.size()) fail(kEofValue);
  const char lead = text_[at_++];
  std::uint64_t magnitude = 0;
  bool floating = false;
  if (lead == '0') {
    // A leading zero may not be followed by another digit: "01" is an invalid number, while "0"
    // and "0.5" are fine.
    if (digit_next()) fail_peeked(kInvalidNumber);
  } else if (is_digit(lead)) {
    magnitude = static_cast<std::uint64_t>(lead - '0');
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    for (; digit_next(); ++at_) {
      const auto digit = static_cast<std::uint64_t>(text_[at_] - '0');
      // Once a digit would carry past the 64-bit maximum the number is marked floating and later
      // digits stop adding, so it is read as a double from its text: "18446744073709551616"
      // becomes the double 2^64.
      if (magnitude > (kMax - digit) / 10) floating = true;  // too long for 64 bits
      if (!floating) magnitude = magnitude * 10 + digit;
    }
  } else {
    fail(kInvalidNumber);
  }
  if (at_ < text_.size() && text_[at_] == '.') {
    floating = true;
    ++at_;
    // A point needs a digit after it: "1." at the end is EOF, "1.x" an invalid number.
    if (!digit_next()) fail_peeked(at_ < text_.size() ? kInvalidNumber : kEofValue);
    while (digit_next()) ++at_;
  }
  if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
    floating = true;
    ++at_;
    if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
    // An exponent needs at least one digit after its optional sign.
    if (at_ >= text_.size()) fail(kEofValue);
    if (!is_digit(text_[at_++])) fail(kInvalidNumber);
    while (digit_next()) ++at_;
  }
  Number n;
  if (floating) {
    n.kind = Number::Kind::floating;
    n.floating = to_double(text_.substr(start, at_ - start));
    // Only checked reads refuse infinity, such as "1e400"; a skipped number may overflow.
    if (checked && std::isinf(n.floating)) fail(kNumberOutOfRange);
  } else if (positive) {
    n.magnitude = magnitude;
  } else if (magnitude == 0 || magnitude > (std::uint64_t{1} << 63)) {
    // -0, and values below the 64-bit range, are floating point.
    n.kind = Number::Kind::floating;
    n.floating = -static_cast<double>(magnitude);
  } else {
    n.kind = Number::Kind::negative_integer;
    // ~magnitude + 1 is the two's complement, so magnitude 5 gives -5 and exactly 2^63 gives the
    // lowest int64.
    n.negative = static_cast<std::int64_t>(~magnitude + 1);
  }
  return n;
}

bool JsonCursor::digit_next() const { return at_ < text_.size() && is_digit(text_[at_]); }

// The rest of a string whose opening quote is consumed. Unvalidated strings
// are being skipped and may hold unpaired surrogate escapes.
std::string JsonCursor::string_body(bool validate) {
  // Bytes other than escapes are copied as they stand, so invalid UTF-8 passes through; a raw byte
  // below 0x20 fails.
  std::string out;
  for (;;) {
    if (at_ >= text_.size()) fail(kEofString);
    const char c = text_[at_++];
    if (c == '"') return out;
    if (c == '\\') {
      escape(out, validate);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      fail(kControlCharacter);
    } else {
      out += c;
    }
  }
}

char JsonCursor::next_in_string() {
  // Running out inside an escape is still the end of a string, so both helpers throw "EOF while
  // parsing a string".
  if (at_ >= text_.size()) fail(kEofString);
  return text_[at_++];
}

char JsonCursor::peek_in_string() const {
  if (at_ >= text_.size()) fail(kEofString);
  return text_[at_];
}

void JsonCursor::escape(std::string& out, bool validate) {
  switch (const char c = next_in_string()) {
    case '"':
    case '\\':
    case '/': out += c; break;
    case 'b': out += '\b'; break;
    case 'f': out += '\f'; break;
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    case 't': out += '\t'; break;
    case 'u': unicode_escape(out, validate); break;
    default: fail(kInvalidEscape);
  }
}

std::uint32_t JsonCursor::hex4() {
  // Fewer than four characters left: the cursor jumps to the end so the error is reported there.
  if (text_.size() - at_ < 4) {
    at_ = text_.size();
    fail(kEofString);
  }
  std::uint32_t code = 0;
  bool valid = true;
  for (char c : text_.substr(at_, 4)) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    valid = valid && digit >= 0;
    code = code * 16 + static_cast<std::uint32_t>(std::max(digit, 0));
  }
  // All four characters are consumed before a bad one is reported, so an invalid escape's offset
  // is just after them.
  at_ += 4;
  if (!valid) fail(kInvalidEscape);
  return code;
}

// After "\u": one code point, or a surrogate pair written as two escapes.
void JsonCursor::unicode_escape(std::string& out, bool validate) {
  std::uint32_t code = hex4();
  // A trailing surrogate on its own is refused only when validating.
  if (validate && code >= 0xDC00 && code <= 0xDFFF) fail(kLoneSurrogate);
  for (;;) {
    // A code outside the leading-surrogate range is a whole code point.
    if (code < 0xD800 || code > 0xDBFF) {
      append_utf8(out, code);
      return;
    }
    const std::uint32_t lead = code;
    if (peek_in_string() != '\\') {
      if (validate) {
        ++at_;
        fail(kUnexpectedEndOfHexEscape);
      }
      append_utf8(out, lead);
      return;
    }
    ++at_;
    if (peek_in_string() != 'u') {
      if (validate) {
        ++at_;
        fail(kUnexpectedEndOfHexEscape);
      }
      append_utf8(out, lead);
      // The backslash is already consumed, so the escape that does follow is decoded here.
      escape(out, validate);
      return;
    }
    ++at_;
    const std::uint32_t trail = hex4();
    if (trail < 0xDC00 || trail > 0xDFFF) {
      if (validate) fail(kLoneSurrogate);
      append_utf8(out, lead);
      // When skipping, a second escape that is no trailing surrogate becomes the next code to
      // decode, so another leading surrogate may start a pair of its own.
      code = trail;
      continue;
    }
    append_utf8(out, 0x10000 + ((lead - 0xD800) << 10) + (trail - 0xDC00));
    return;
  }
}

void JsonCursor::end_array() {
  const auto c = peek();
  if (!c) fail_peeked(kEofList);
  if (*c == ']') {
    ++at_;
    return;
  }
  if (*c == ',') {
    ++at_;
    // A comma here means the caller closed the list before its last element; a ']' after it reads
    // as a trailing comma, anything else as trailing characters.
    fail_peeked(peek() == ']' ? kTrailingComma : kTrailingCharacters);
  }
  fail_peeked(kTrailingCharacters);
}

void JsonCursor::end_object() {
  const auto c = peek();
  if (!c) fail_peeked(kEofObject);
  if (*c == '}') {
    ++at_;
    return;
  }
  // An object closed at a comma reports a trailing comma whatever follows.
  fail_peeked(*c == ',' ? kTrailingComma : kTrailingCharacters);
}

}  // namespace host
