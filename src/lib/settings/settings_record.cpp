/*
 * Builds the record used when no settings file exists and the compact JSON answers for a session
 * entry and the whole record. Both answers go through put_record, which walks the record's field
 * list from settings_fields.hpp, so keys come out in that list's order, and hands each member to
 * put_value, which picks the JSON form by the member's type.
 */
#include "lib/settings/settings_record.hpp"

#include "lib/settings/settings_fields.hpp"

namespace host {

namespace {

template <class Value>
void put_value(nlohmann::ordered_json& out, std::string_view key, const Value& value) {
  if constexpr (std::is_same_v<Value, std::optional<bool>>) {
    if (value) out[key] = *value;  // no choice yet: left out
  } else if constexpr (std::is_same_v<Value, std::optional<std::string>>) {
    out[key] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
  } else if constexpr (std::is_same_v<Value, std::unordered_map<std::string, std::string>>) {
    auto& map = out[key] = nlohmann::ordered_json::object();
    for (const auto& [name, text] : value) map[name] = text;
  } else {
    out[key] = value;
  }
}

template <class Record>
void put_record(nlohmann::ordered_json& out, const Record& record) {
  out = nlohmann::ordered_json::object();
  for_each_field(fields_of<Record>(), [&](const auto& field) { put_value(out, field.key, record.*field.member); });
}

}  // namespace

AppSettings default_app_settings() {
  AppSettings settings;
  for_each_field(app_settings_fields(), [&](const auto& field) {
    // Only fields whose list entry carries a fresh value are set; every other member keeps its
    // AppSettings in-class initializer.
    if (field.fresh) settings.*field.member = *field.fresh;
  });
  return settings;
}

void to_json(nlohmann::ordered_json& out, const SessionFile& file) { put_record(out, file); }

void to_json(nlohmann::ordered_json& out, const AppSettings& settings) { put_record(out, settings); }

}  // namespace host
