#pragma once
// A strict cursor over JSON text, for reading typed records value by value.
// Every fault carries the reader's exact message and the byte offset where
// reading stopped, so that a fault in a hand-edited file can be named
// precisely. A fault found at a byte the cursor only looked at counts that
// byte; one found after consuming input counts what was consumed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The deepest nesting of arrays and objects any reader of the host takes;
// deeper input fails with RECURSION_LIMIT_EXCEEDED instead of exhausting a stack.
inline constexpr int MAX_NESTING = 127;
inline constexpr std::string_view RECURSION_LIMIT_EXCEEDED = "recursion limit exceeded";

// Ends the whole read. Thrown by JsonCursor; whoever reads with a cursor
// catches it at its entry point, so it never travels further.
struct JsonFault {
  std::string message;
  std::size_t offset;  // input bytes before the place where reading stopped
};

// " at line L column C" for `offset` in `text`: lines count from 1, the
// column is the number of bytes of that line before the offset.
[[nodiscard]] std::string position_in(std::string_view text, std::size_t offset);

class JsonCursor {
 public:
  explicit JsonCursor(std::string_view text) : text_(text) {}

  // The next byte after white space, not consumed; nullopt at the end.
  [[nodiscard]] std::optional<char> peek();

  // One value of a kind. Anything else fails with
  // "invalid type: <what was found>, expected <the kind's name>".
  std::string string();                          // "a string"
  std::optional<std::string> optional_string();  // null, or "a string"
  bool boolean();                                // "a boolean"
  std::uint32_t u32();                           // "u32"; out of range: "invalid value: ..."
  double f64();                                  // "f64"
  void skip_value();                             // any well-formed value, dropped

  // Containers. open_* consumes the opening bracket, or fails naming
  // `expected`; each is matched by the close_* of its kind.
  char open_array_or_object(std::string_view expected);  // the bracket opened
  void open_array(std::string_view expected);
  void open_object(std::string_view expected);
  // True with the next element ahead, false at the closing bracket.
  bool next_element(bool& first);
  void close_array();
  // The next member's key, the cursor then standing before its colon; nullopt
  // at the closing brace.
  std::optional<std::string> next_key(bool& first);
  void colon();
  void close_object();

  // A fault of a record itself (a missing or repeated key, a wrong count of
  // values), placed after white space and the closing bracket if that is next.
  [[noreturn]] void fail_in_object(const std::string& message);
  [[noreturn]] void fail_in_array(const std::string& message);

  // Fails unless nothing but white space is left.
  void finish();

 private:
  struct Number;

  [[noreturn]] void fail(std::string_view message) const;
  [[noreturn]] void fail_peeked(std::string_view message) const;
  [[noreturn]] void wrong_type(std::string_view expected);

  char open(std::string_view brackets, std::string_view expected);
  std::optional<char> next_member(bool& first, char close, std::string_view eof,
                                  std::string_view expected_comma_or_close);
  std::optional<std::string> key(bool& first, bool validate);
  void enter();
  void leave() { ++depth_left_; }
  void literal(char lead);
  Number number(std::string_view expected);
  Number number_after_sign(bool positive, bool checked);
  [[nodiscard]] bool digit_next() const;
  std::string string_body(bool validate);
  char next_in_string();
  [[nodiscard]] char peek_in_string() const;
  void escape(std::string& out, bool validate);
  std::uint32_t hex4();
  void unicode_escape(std::string& out, bool validate);
  void end_array();
  void end_object();

  std::string_view text_;
  std::size_t at_ = 0;
  int depth_left_ = MAX_NESTING + 1;
};

}  // namespace host
