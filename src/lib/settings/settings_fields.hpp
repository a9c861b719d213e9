#pragma once
// The keys of the settings record, once: each key's name, the member it fills,
// its kind (the member's type), whether a record may leave it out, and the
// value of a fresh record. The reader and both writers walk these tables;
// settings_fields.json describes them to the page and the tests.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/settings/settings_record.hpp"

namespace host {

enum class Presence {
  required,
  optional,
  // Optional and read by name only: added after the array form was fixed, so
  // the array form never holds it (such keys come last).
  by_name_only,
};

template <class Record, class Value>
struct Field {
  using record_type = Record;
  using value_type = Value;
  std::string_view key;
  Value Record::*member;
  Presence presence;
  // The value of a fresh record where it is not the one a record leaving the key out gets.
  std::optional<Value> fresh;
};

template <class Record, class Value>
Field<Record, Value> field(std::string_view key, Value Record::*member, Presence presence,
                           std::type_identity_t<std::optional<Value>> fresh = std::nullopt) {
  return {key, member, presence, std::move(fresh)};
}

// In file order.
inline const auto& session_file_fields() {
  using P = Presence;
  using S = SessionFile;
  static const std::tuple fields{
      field("path", &S::path, P::required),
      field("cursor_line", &S::cursor_line, P::required),
      field("cursor_column", &S::cursor_column, P::required),
      field("scroll_top", &S::scroll_top, P::optional),
      field("scroll_left", &S::scroll_left, P::optional),
      field("is_untitled", &S::is_untitled, P::optional),
  };
  return fields;
}

inline const auto& app_settings_fields() {
  using P = Presence;
  using A = AppSettings;
  static const std::tuple fields{
      field("theme", &A::theme, P::required, "dark"),
      field("fontFamily", &A::fontFamily, P::required, "Consolas"),
      field("fontSize", &A::fontSize, P::required, 14),
      field("wordWrap", &A::wordWrap, P::required),
      field("recentFiles", &A::recentFiles, P::required),
      field("lastSession", &A::lastSession, P::required),
      field("autosave", &A::autosave, P::optional, "off"),
      field("autosaveDelay", &A::autosaveDelay, P::optional),
      field("showMinimap", &A::showMinimap, P::optional),
      field("editorTheme", &A::editorTheme, P::optional),
      field("keybindings", &A::keybindings, P::optional),
      field("sortJsonKeys", &A::sortJsonKeys, P::optional),
      field("openedFolder", &A::openedFolder, P::optional),
      field("sidebarWidth", &A::sidebarWidth, P::optional),
      field("sidebarCollapsed", &A::sidebarCollapsed, P::optional),
      field("activeTabPath", &A::activeTabPath, P::optional),
      // Stored once the page has made the choice: a record without it is written as it always was.
      field("enableColumnSelection", &A::enableColumnSelection, P::by_name_only),
  };
  return fields;
}

// The table of a record type.
template <class Record>
const auto& fields_of() {
  if constexpr (std::is_same_v<Record, SessionFile>) {
    return session_file_fields();
  } else {
    return app_settings_fields();
  }
}

template <class Fields>
inline constexpr std::size_t field_count = std::tuple_size_v<std::remove_cvref_t<Fields>>;

template <class Fields, class Visit>
void for_each_field(const Fields& fields, Visit&& visit) {
  std::apply([&](const auto&... field) { (visit(field), ...); }, fields);
}

// Calls `visit` with the field at `index`.
template <class Fields, class Visit>
void visit_field(const Fields& fields, std::size_t index, Visit&& visit) {
  std::apply(
      [&](const auto&... field) {
        std::size_t i = 0;
        ((i++ == index ? visit(field) : void()), ...);
      },
      fields);
}

// The kinds of value a key holds, by the member's type; the names are the
// ones settings_fields.json uses.
template <class Value>
constexpr std::string_view kind_name() {
  if constexpr (std::is_same_v<Value, std::string>) return "string";
  else if constexpr (std::is_same_v<Value, std::uint32_t>) return "u32";
  else if constexpr (std::is_same_v<Value, double>) return "f64";
  else if constexpr (std::is_same_v<Value, bool>) return "boolean";
  else if constexpr (std::is_same_v<Value, std::vector<std::string>>) return "string_list";
  else if constexpr (std::is_same_v<Value, std::vector<SessionFile>>) return "session_list";
  else if constexpr (std::is_same_v<Value, std::unordered_map<std::string, std::string>>) return "string_map";
  // null while there is none; written as null
  else if constexpr (std::is_same_v<Value, std::optional<std::string>>) return "nullable_string";
  // a boolean once there is one; left out of the record until then
  else if constexpr (std::is_same_v<Value, std::optional<bool>>) return "optional_boolean";
  else static_assert(sizeof(Value) == 0, "a settings key of a kind no reader or writer knows");
}

// Both tables as the page and the tests read them: per record, in file order,
// each key's "key", "kind", "required", and "default" (its value in a fresh
// settings record, and in a session entry that leaves the key out), the
// default left out where that record leaves the key out itself.
[[nodiscard]] nlohmann::ordered_json settings_fields_description();

}  // namespace host
