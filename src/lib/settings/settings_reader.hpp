#pragma once
// The strict reader of the settings record: the settings file's text, and the
// record arguments the page sends. Its messages are the ones the page and the
// user see ("missing field `theme` at line 1 column 2", ...).

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/commands/command_args.hpp"
#include "lib/settings/settings_record.hpp"

namespace host {

// Reads a whole settings file. The text must hold one record (object or
// array form) and nothing after it but white space; every failure message
// ends with " at line L column C", C being the bytes of line L before the
// place where reading stopped. A byte-order mark is not skipped.
[[nodiscard]] std::expected<AppSettings, std::string> parse_settings_text(std::string_view text);

// The same rules for an argument that arrived as parsed JSON; messages carry
// no position.
[[nodiscard]] std::expected<AppSettings, std::string> app_settings_from_json(const nlohmann::json& value);
[[nodiscard]] std::expected<std::vector<SessionFile>, std::string> session_from_json(
    const nlohmann::json& value);

// The `settings` and `session` arguments of the store's commands.
template <>
struct ArgReader<AppSettings> {
  static std::expected<AppSettings, std::string> read(const nlohmann::json& value) {
    return app_settings_from_json(value);
  }
};

template <>
struct ArgReader<std::vector<SessionFile>> {
  static std::expected<std::vector<SessionFile>, std::string> read(const nlohmann::json& value) {
    return session_from_json(value);
  }
};

}  // namespace host
