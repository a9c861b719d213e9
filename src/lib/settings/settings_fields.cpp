/*
 * Builds the description of both settings tables: per record, an array in table order giving each
 * key's name, kind and whether it is required, with its default copied from a default record
 * written through to_json.
 */
#include "lib/settings/settings_fields.hpp"

namespace host {

namespace {

template <class Record>
nlohmann::ordered_json describe(const Record& defaults) {
  nlohmann::ordered_json written;
  to_json(written, defaults);
  auto keys = nlohmann::ordered_json::array();
  for_each_field(fields_of<Record>(), [&](const auto& field) {
    using Value = typename std::remove_cvref_t<decltype(field)>::value_type;
    nlohmann::ordered_json key = {
        {"key", field.key},
        {"kind", kind_name<Value>()},
        {"required", field.presence == Presence::required},
    };
    // A key that the written default record leaves out gets no "default" entry.
    if (const auto found = written.find(std::string(field.key)); found != written.end()) key["default"] = *found;
    keys.push_back(std::move(key));
  });
  return keys;
}

}  // namespace

nlohmann::ordered_json settings_fields_description() {
  return {
      {"AppSettings", describe(default_app_settings())},
      {"SessionFile", describe(SessionFile{})},
  };
}

}  // namespace host
