#pragma once
// Reading one page argument of a command: the kinds a command parameter may
// have, and the texts a refused argument is reported with.

#include <concepts>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/invoke.hpp"
#include "lib/json/json_cursor.hpp"

namespace host {

// How a command parameter of type T is read from its JSON value. A reader
// returns the value, or the JSON reader's reason for refusing it (the channel
// frames that reason). Record parameters get a specialisation beside their
// record, declared in the header the command table includes, e.g.
//
//   template <> struct ArgReader<AppSettings> {
//     static std::expected<AppSettings, std::string> read(const nlohmann::json& value);
//   };
//
// A reader that sets `absent_is_none` is handed null for an absent key
// instead of the call being refused.
template <class T>
struct ArgReader;

template <>
struct ArgReader<std::string> {
  static std::expected<std::string, std::string> read(const nlohmann::json& value);
};

template <>
struct ArgReader<std::optional<std::string>> {
  static constexpr bool absent_is_none = true;
  static std::expected<std::optional<std::string>, std::string> read(const nlohmann::json& value);
};

template <>
struct ArgReader<bool> {
  static std::expected<bool, std::string> read(const nlohmann::json& value);
};

template <>
struct ArgReader<std::vector<std::string>> {
  static std::expected<std::vector<std::string>, std::string> read(const nlohmann::json& value);
};

// What a found value is called in a type mismatch: "null", "boolean `true`",
// "integer `5`", "floating point `1.5`", "string \"x\"", "sequence", "map".
[[nodiscard]] std::string describe_json_value(const nlohmann::json& value);

// "invalid type: <found>, expected <expected>", the JSON reader's wording.
[[nodiscard]] std::string invalid_type_reason(const nlohmann::json& found, std::string_view expected);

// "invalid args `key` for command `command`: reason".
[[nodiscard]] std::string invalid_args_error(std::string_view command, std::string_view key,
                                             std::string_view reason);

// The call's value under `key`: the value, nullptr when the arguments have no
// such key (or are no object), or the refusal when the page sent bytes.
[[nodiscard]] std::expected<const nlohmann::json*, std::string> find_argument(
    const framework::Invoke& call, std::string_view key);

[[nodiscard]] std::string missing_key_reason(std::string_view command, std::string_view key);

// Whether `value` nests arrays and objects deeper than `limit` levels (the
// value itself being the first). Walks without recursing, so any depth the
// channel could hand over is measured safely.
[[nodiscard]] bool nesting_exceeds(const nlohmann::json& value, int limit);

// Reads one argument of kind T; the error is the whole invalid-argument text.
// An argument nested deeper than MAX_NESTING is refused before any reader
// (or anything recursive) sees it.
template <class T>
[[nodiscard]] std::expected<T, std::string> read_argument(const framework::Invoke& call,
                                                          std::string_view key) {
  auto refused = [&](std::string_view reason) {
    return std::unexpected(invalid_args_error(call.command, key, reason));
  };
  auto found = find_argument(call, key);
  if (!found) return refused(found.error());
  if (*found == nullptr) {
    if constexpr (requires { ArgReader<T>::absent_is_none; }) {
      return ArgReader<T>::read(nlohmann::json(nullptr));
    } else {
      return refused(missing_key_reason(call.command, key));
    }
  }
  if (nesting_exceeds(**found, MAX_NESTING)) return refused(RECURSION_LIMIT_EXCEEDED);
  auto value = ArgReader<T>::read(**found);
  if (!value) return refused(value.error());
  return value;
}

}  // namespace host
