#include "lib/commands/settings_reader.hpp"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "lib/commands/settings_writer.hpp"

namespace host {

namespace {

// The reader's own words. Where a fault is reported matters as much: a fault
// found at a byte the reader only looked at ("peeked") counts that byte to its
// line, one found after consuming input counts what was consumed.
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
constexpr std::string_view kRecursionLimit = "recursion limit exceeded";

// Nesting deeper than this is refused instead of exhausting the stack.
constexpr int kDepthLimit = 128;

// A fault ends the whole read. It is thrown inside this file only and caught
// by the entry points at the bottom.
struct Fault {
  std::string message;
  std::size_t offset;  // input bytes before the place where reading stopped
};

enum class Source { file_text, argument };

struct Number {
  enum class Kind { unsigned_integer, negative_integer, floating } kind;
  std::uint64_t magnitude = 0;  // integers
  std::int64_t negative = 0;    // negative integers
  double floating = 0;
};

std::string describe(const Number& n) {
  switch (n.kind) {
    case Number::Kind::unsigned_integer:
      return "integer `" + std::to_string(n.magnitude) + "`";
    case Number::Kind::negative_integer:
      return "integer `" + std::to_string(n.negative) + "`";
    case Number::Kind::floating:
      break;
  }
  return "floating point `" + shortest_double_text(n.floating) + "`";
}

// A found string as the reader quotes it: in double quotes, with quotes,
// backslashes and control characters escaped.
std::string quoted_for_message(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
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

void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// JSON number text to double, whatever locale the process has switched to.
double to_double(std::string_view literal) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string text(literal);
  return strtod_l(text.c_str(), nullptr, c_locale);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

class RecordReader;

// One key of a record: its name, whether a record may leave it out, and how
// its value is read into the record.
template <class Record>
struct Field {
  std::string_view key;
  bool required;
  void (*read)(RecordReader& reader, Record& record);
};

class RecordReader {
 public:
  RecordReader(std::string_view text, Source source) : text_(text), source_(source) {}

  AppSettings whole_settings();
  std::vector<SessionFile> whole_session();

  // Value readers, one per kind of key.
  std::string string() {
    const auto c = peek();
    if (!c) fail_peeked(kEofValue);
    if (*c != '"') wrong_type("a string");
    ++at_;
    return string_body(true);
  }

  std::optional<std::string> optional_string() {
    if (peek() == 'n') {
      ++at_;
      ident("ull");
      return std::nullopt;
    }
    return string();
  }

  bool boolean() {
    const auto c = peek();
    if (!c) fail_peeked(kEofValue);
    if (*c == 't' || *c == 'f') {
      ++at_;
      ident(*c == 't' ? "rue" : "alse");
      return *c == 't';
    }
    wrong_type("a boolean");
  }

  std::uint32_t u32() {
    const Number n = number("u32");
    constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
    if (n.kind == Number::Kind::floating) fail("invalid type: " + describe(n) + ", expected u32");
    if (n.kind == Number::Kind::negative_integer || n.magnitude > kMax) {
      fail("invalid value: " + describe(n) + ", expected u32");
    }
    return static_cast<std::uint32_t>(n.magnitude);
  }

  double f64() {
    const Number n = number("f64");
    switch (n.kind) {
      case Number::Kind::unsigned_integer:
        return static_cast<double>(n.magnitude);
      case Number::Kind::negative_integer:
        return static_cast<double>(n.negative);
      case Number::Kind::floating:
        break;
    }
    return n.floating;
  }

  std::vector<std::string> string_list() { return sequence(&RecordReader::string); }
  std::vector<SessionFile> session_list() { return sequence(&RecordReader::session_file); }
  SessionFile session_file();
  AppSettings settings();

  std::unordered_map<std::string, std::string> string_map() {
    const auto c = peek();
    if (!c) fail_peeked(kEofValue);
    if (*c != '{') wrong_type("a map");
    enter();
    ++at_;
    std::unordered_map<std::string, std::string> map;
    bool first = true;
    while (next_key(first)) {
      ++at_;
      std::string key = string_body(true);
      colon();
      map.insert_or_assign(std::move(key), string());  // a repeated key keeps its last value
    }
    end_object();
    leave();
    return map;
  }

 private:
  [[noreturn]] void fail(std::string_view message) const { throw Fault{std::string(message), at_}; }
  [[noreturn]] void fail_peeked(std::string_view message) const {
    throw Fault{std::string(message), std::min(text_.size(), at_ + 1)};
  }

  // The next byte after white space, not consumed.
  std::optional<char> peek() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return c;
      ++at_;
    }
    return std::nullopt;
  }

  void enter() {
    if (--depth_ == 0) fail_peeked(kRecursionLimit);
  }
  void leave() { ++depth_; }

  void ident(std::string_view rest) {
    for (char expected : rest) {
      if (at_ >= text_.size()) fail(kEofValue);
      if (text_[at_++] != expected) fail(kExpectedIdent);
    }
  }

  // A number whose first byte is next; `expected` names the wanted kind when
  // something else stands there.
  Number number(std::string_view expected) {
    const auto c = peek();
    if (!c) fail_peeked(kEofValue);
    if (*c == '-') {
      ++at_;
      return number_after_sign(false, true);
    }
    if (is_digit(*c)) return number_after_sign(true, true);
    wrong_type(expected);
  }

  // Reads the digits of a number; the sign, if any, is consumed already.
  // Unchecked numbers are being skipped and may exceed the double range.
  Number number_after_sign(bool positive, bool checked) {
    const std::size_t start = positive ? at_ : at_ - 1;
    if (at_ >= text_.size()) fail(kEofValue);
    const char lead = text_[at_++];
    std::uint64_t magnitude = 0;
    bool floating = false;
    if (lead == '0') {
      if (digit_next()) fail_peeked(kInvalidNumber);
    } else if (is_digit(lead)) {
      magnitude = static_cast<std::uint64_t>(lead - '0');
      constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
      for (; digit_next(); ++at_) {
        const auto digit = static_cast<std::uint64_t>(text_[at_] - '0');
        if (magnitude > (kMax - digit) / 10) floating = true;  // too long for 64 bits
        if (!floating) magnitude = magnitude * 10 + digit;
      }
    } else {
      fail(kInvalidNumber);
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      floating = true;
      ++at_;
      if (!digit_next()) fail_peeked(at_ < text_.size() ? kInvalidNumber : kEofValue);
      while (digit_next()) ++at_;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      floating = true;
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (at_ >= text_.size()) fail(kEofValue);
      if (!is_digit(text_[at_++])) fail(kInvalidNumber);
      while (digit_next()) ++at_;
    }
    Number n{};
    if (floating) {
      n.kind = Number::Kind::floating;
      n.floating = to_double(text_.substr(start, at_ - start));
      if (checked && std::isinf(n.floating)) fail(kNumberOutOfRange);
    } else if (positive) {
      n.kind = Number::Kind::unsigned_integer;
      n.magnitude = magnitude;
    } else if (magnitude == 0 || magnitude > (std::uint64_t{1} << 63)) {
      // -0 and values below the 64-bit range are floating point.
      n.kind = Number::Kind::floating;
      n.floating = -static_cast<double>(magnitude);
    } else {
      n.kind = Number::Kind::negative_integer;
      n.negative = static_cast<std::int64_t>(~magnitude + 1);
    }
    return n;
  }

  bool digit_next() const { return at_ < text_.size() && is_digit(text_[at_]); }

  // The rest of a string whose opening quote is consumed. Unvalidated
  // strings are being skipped and may hold unpaired surrogate escapes.
  std::string string_body(bool validate) {
    std::string out;
    for (;;) {
      if (at_ >= text_.size()) fail(kEofString);
      const char c = text_[at_];
      if (c == '"') {
        ++at_;
        return out;
      }
      ++at_;
      if (c == '\\') {
        escape(out, validate);
      } else if (static_cast<unsigned char>(c) < 0x20) {
        fail(kControlCharacter);
      } else {
        out += c;
      }
    }
  }

  char next_in_string() {
    if (at_ >= text_.size()) fail(kEofString);
    return text_[at_++];
  }
  char peek_in_string() const {
    if (at_ >= text_.size()) fail(kEofString);
    return text_[at_];
  }

  void escape(std::string& out, bool validate) {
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

  std::uint32_t hex4() {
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
    at_ += 4;
    if (!valid) fail(kInvalidEscape);
    return code;
  }

  // After "\u": one code point, or a surrogate pair written as two escapes.
  void unicode_escape(std::string& out, bool validate) {
    std::uint32_t code = hex4();
    if (validate && code >= 0xDC00 && code <= 0xDFFF) fail(kLoneSurrogate);
    for (;;) {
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
        escape(out, validate);
        return;
      }
      ++at_;
      const std::uint32_t trail = hex4();
      if (trail < 0xDC00 || trail > 0xDFFF) {
        if (validate) fail(kLoneSurrogate);
        append_utf8(out, lead);
        code = trail;
        continue;
      }
      append_utf8(out, 0x10000 + ((lead - 0xD800) << 10) + (trail - 0xDC00));
      return;
    }
  }

  // Something other than `expected` stands next: consume a scalar to name it
  // in the message, or name a container without entering it.
  [[noreturn]] void wrong_type(std::string_view expected) {
    std::string found;
    const char c = peek().value_or('\0');
    if (c == 'n') {
      ++at_;
      ident("ull");
      found = "null";
    } else if (c == 't' || c == 'f') {
      ++at_;
      ident(c == 't' ? "rue" : "alse");
      found = c == 't' ? "boolean `true`" : "boolean `false`";
    } else if (c == '-') {
      ++at_;
      found = describe(number_after_sign(false, true));
    } else if (is_digit(c)) {
      found = describe(number_after_sign(true, true));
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

  // Inside an array: true with the next element ahead, false at the closing
  // bracket (left for end_array).
  bool next_element(bool& first) {
    auto c = peek();
    if (!c) fail_peeked(kEofList);
    if (*c == ']') return false;
    if (*c == ',' && !first) {
      ++at_;
      c = peek();
    } else if (first) {
      first = false;
    } else {
      fail_peeked(kExpectedListCommaOrEnd);
    }
    if (!c) fail_peeked(kEofValue);
    if (*c == ']') fail_peeked(kTrailingComma);
    return true;
  }

  void end_array() {
    const auto c = peek();
    if (!c) fail_peeked(kEofList);
    if (*c == ']') {
      ++at_;
      return;
    }
    if (*c == ',') {
      ++at_;
      fail_peeked(peek() == ']' ? kTrailingComma : kTrailingCharacters);
    }
    fail_peeked(kTrailingCharacters);
  }

  // Inside an object: true with a key's opening quote ahead, false at the
  // closing brace (left for end_object).
  bool next_key(bool& first) {
    auto c = peek();
    if (!c) fail_peeked(kEofObject);
    if (*c == '}') return false;
    if (*c == ',' && !first) {
      ++at_;
      c = peek();
    } else if (first) {
      first = false;
    } else {
      fail_peeked(kExpectedObjectCommaOrEnd);
    }
    if (!c) fail_peeked(kEofValue);
    if (*c == '"') return true;
    fail_peeked(*c == '}' ? kTrailingComma : kKeyMustBeAString);
  }

  void colon() {
    const auto c = peek();
    if (!c) fail_peeked(kEofObject);
    if (*c != ':') fail_peeked(kExpectedColon);
    ++at_;
  }

  void end_object() {
    const auto c = peek();
    if (!c) fail_peeked(kEofObject);
    if (*c == '}') {
      ++at_;
      return;
    }
    fail_peeked(*c == ',' ? kTrailingComma : kTrailingCharacters);
  }

  template <class Element>
  std::vector<Element> sequence(Element (RecordReader::*element)()) {
    const auto c = peek();
    if (!c) fail_peeked(kEofValue);
    if (*c != '[') wrong_type("a sequence");
    enter();
    ++at_;
    std::vector<Element> items;
    bool first = true;
    while (next_element(first)) items.push_back((this->*element)());
    end_array();
    leave();
    return items;
  }

  // A record's own faults (missing, repeated, too few) are placed after the
  // reader has stepped over white space and the closing bracket, if that is next.
  [[noreturn]] void fail_in_object(const std::string& message) {
    if (peek() == '}') ++at_;
    fail(message);
  }
  [[noreturn]] void fail_in_array(const std::string& message) {
    const auto c = peek();
    if (c == ']') {
      ++at_;
    } else if (c == ',') {
      ++at_;
      (void)peek();
    }
    fail(message);
  }

  template <class Record, std::size_t N>
  Record record(const std::array<Field<Record>, N>& fields, std::string_view name) {
    const auto c = peek();
    if (!c) fail_peeked(kEofValue);
    if (*c != '{' && *c != '[') wrong_type("struct " + std::string(name));
    enter();
    ++at_;
    Record record;
    if (*c == '{') {
      object_members(record, fields);
    } else {
      array_members(record, fields, name);
    }
    leave();
    return record;
  }

  template <class Record, std::size_t N>
  void object_members(Record& record, const std::array<Field<Record>, N>& fields) {
    std::array<bool, N> seen{};
    bool first = true;
    while (next_key(first)) {
      ++at_;
      const std::string key = string_body(true);
      const auto* field = std::ranges::find(fields, key, &Field<Record>::key);
      if (field == fields.end()) {  // not ours: checked for syntax, then dropped
        colon();
        skip_value();
        continue;
      }
      auto& was_seen = seen[static_cast<std::size_t>(field - fields.begin())];
      if (was_seen) fail_in_object("duplicate field `" + key + "`");
      colon();
      field->read(*this, record);
      was_seen = true;
    }
    for (std::size_t i = 0; i < N; ++i) {
      if (fields[i].required && !seen[i]) {
        fail_in_object("missing field `" + std::string(fields[i].key) + "`");
      }
    }
    end_object();
  }

  // The values in key order; the keys a record may leave out may be left off the end.
  template <class Record, std::size_t N>
  void array_members(Record& record, const std::array<Field<Record>, N>& fields,
                     std::string_view name) {
    bool first = true;
    std::size_t count = 0;
    for (; count < N; ++count) {
      if (!next_element(first)) {
        if (fields[count].required) {
          fail_in_array("invalid length " + std::to_string(count) + ", expected struct " +
                        std::string(name) + " with " + std::to_string(N) + " elements");
        }
        break;
      }
      fields[count].read(*this, record);
    }
    // Parsed JSON reports a value too many by the array's length, text by what follows.
    if (source_ == Source::argument && count == N && peek() == ',') {
      std::size_t length = N;
      for (bool later = false; next_element(later); ++length) skip_value();
      fail_in_array("invalid length " + std::to_string(length) + ", expected fewer elements in array");
    }
    end_array();
  }

  void skip_value() {
    const auto c = peek();
    if (!c) fail_peeked(kEofValue);
    switch (*c) {
      case 'n':
      case 't':
      case 'f':
        ++at_;
        ident(*c == 'n' ? "ull" : *c == 't' ? "rue" : "alse");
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
        enter();
        ++at_;
        bool first = true;
        while (next_element(first)) skip_value();
        end_array();
        leave();
        return;
      }
      case '{': {
        enter();
        ++at_;
        bool first = true;
        while (next_key(first)) {
          ++at_;
          (void)string_body(false);
          colon();
          skip_value();
        }
        end_object();
        leave();
        return;
      }
      default:
        if (!is_digit(*c)) fail_peeked(kExpectedValue);
        (void)number_after_sign(true, false);
    }
  }

  void finish() {
    if (peek()) fail_peeked(kTrailingCharacters);
  }

  std::string_view text_;
  Source source_;
  std::size_t at_ = 0;
  int depth_ = kDepthLimit;
};

constexpr std::array<Field<SessionFile>, 6> kSessionFileFields{{
    {"path", true, [](RecordReader& r, SessionFile& f) { f.path = r.string(); }},
    {"cursor_line", true, [](RecordReader& r, SessionFile& f) { f.cursor_line = r.u32(); }},
    {"cursor_column", true, [](RecordReader& r, SessionFile& f) { f.cursor_column = r.u32(); }},
    {"scroll_top", false, [](RecordReader& r, SessionFile& f) { f.scroll_top = r.f64(); }},
    {"scroll_left", false, [](RecordReader& r, SessionFile& f) { f.scroll_left = r.f64(); }},
    {"is_untitled", false, [](RecordReader& r, SessionFile& f) { f.is_untitled = r.boolean(); }},
}};

constexpr std::array<Field<AppSettings>, 16> kAppSettingsFields{{
    {"theme", true, [](RecordReader& r, AppSettings& s) { s.theme = r.string(); }},
    {"fontFamily", true, [](RecordReader& r, AppSettings& s) { s.fontFamily = r.string(); }},
    {"fontSize", true, [](RecordReader& r, AppSettings& s) { s.fontSize = r.u32(); }},
    {"wordWrap", true, [](RecordReader& r, AppSettings& s) { s.wordWrap = r.boolean(); }},
    {"recentFiles", true, [](RecordReader& r, AppSettings& s) { s.recentFiles = r.string_list(); }},
    {"lastSession", true, [](RecordReader& r, AppSettings& s) { s.lastSession = r.session_list(); }},
    {"autosave", false, [](RecordReader& r, AppSettings& s) { s.autosave = r.string(); }},
    {"autosaveDelay", false, [](RecordReader& r, AppSettings& s) { s.autosaveDelay = r.u32(); }},
    {"showMinimap", false, [](RecordReader& r, AppSettings& s) { s.showMinimap = r.boolean(); }},
    {"editorTheme", false, [](RecordReader& r, AppSettings& s) { s.editorTheme = r.string(); }},
    {"keybindings", false, [](RecordReader& r, AppSettings& s) { s.keybindings = r.string_map(); }},
    {"sortJsonKeys", false, [](RecordReader& r, AppSettings& s) { s.sortJsonKeys = r.boolean(); }},
    {"openedFolder", false, [](RecordReader& r, AppSettings& s) { s.openedFolder = r.optional_string(); }},
    {"sidebarWidth", false, [](RecordReader& r, AppSettings& s) { s.sidebarWidth = r.u32(); }},
    {"sidebarCollapsed", false, [](RecordReader& r, AppSettings& s) { s.sidebarCollapsed = r.boolean(); }},
    {"activeTabPath", false, [](RecordReader& r, AppSettings& s) { s.activeTabPath = r.optional_string(); }},
}};

SessionFile RecordReader::session_file() { return record(kSessionFileFields, "SessionFile"); }
AppSettings RecordReader::settings() { return record(kAppSettingsFields, "AppSettings"); }

AppSettings RecordReader::whole_settings() {
  AppSettings settings = this->settings();
  finish();
  return settings;
}

std::vector<SessionFile> RecordReader::whole_session() {
  std::vector<SessionFile> session = session_list();
  finish();
  return session;
}

std::string with_position(const Fault& fault, std::string_view text) {
  const std::string_view before = text.substr(0, fault.offset);
  const auto last_break = before.rfind('\n');
  const std::size_t line_start = last_break == std::string_view::npos ? 0 : last_break + 1;
  const auto line = 1 + std::ranges::count(before.substr(0, line_start), '\n');
  return fault.message + " at line " + std::to_string(line) + " column " +
         std::to_string(fault.offset - line_start);
}

// Parsed arguments are read as the text they print to; invalid UTF-8 cannot
// come from a parse, and is replaced rather than thrown on if it ever does.
std::string argument_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::expected<AppSettings, std::string> parse_settings_text(std::string_view text) {
  try {
    return RecordReader(text, Source::file_text).whole_settings();
  } catch (const Fault& fault) {
    return std::unexpected(with_position(fault, text));
  }
}

std::expected<AppSettings, std::string> app_settings_from_json(const nlohmann::json& value) {
  const std::string text = argument_text(value);
  try {
    return RecordReader(text, Source::argument).whole_settings();
  } catch (const Fault& fault) {
    return std::unexpected(fault.message);
  }
}

std::expected<std::vector<SessionFile>, std::string> session_from_json(const nlohmann::json& value) {
  const std::string text = argument_text(value);
  try {
    return RecordReader(text, Source::argument).whole_session();
  } catch (const Fault& fault) {
    return std::unexpected(fault.message);
  }
}

}  // namespace host
