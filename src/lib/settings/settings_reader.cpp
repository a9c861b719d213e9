#include "lib/settings/settings_reader.hpp"

#include <algorithm>
#include <array>

#include "lib/json/json_cursor.hpp"
#include "lib/settings/settings_fields.hpp"

namespace host {

namespace {

enum class Source { file_text, argument };

// Each table's keys and presences, side by side for lookups by name and position.
template <class Record>
const auto& keys_of() {
  static const auto keys = std::apply(
      [](const auto&... field) { return std::array<std::string_view, sizeof...(field)>{field.key...}; },
      fields_of<Record>());
  return keys;
}

template <class Record>
const auto& presences_of() {
  static const auto presences = std::apply(
      [](const auto&... field) { return std::array<Presence, sizeof...(field)>{field.presence...}; },
      fields_of<Record>());
  return presences;
}

// The records' rules over the cursor's values: object form with keys in any
// order, unknown keys dropped and repeated ones refused; or array form with
// the values in key order, the optional ones allowed to be left off the end.
class RecordReader : public JsonCursor {
 public:
  RecordReader(std::string_view text, Source source) : JsonCursor(text), source_(source) {}

  AppSettings settings();
  SessionFile session_file();

  std::vector<std::string> string_list() {
    return sequence<std::string>([this] { return string(); });
  }
  std::vector<SessionFile> session_list() {
    return sequence<SessionFile>([this] { return session_file(); });
  }

  std::unordered_map<std::string, std::string> string_map() {
    open_object("a map");
    std::unordered_map<std::string, std::string> map;
    bool first = true;
    while (auto key = next_key(first)) {
      colon();
      map.insert_or_assign(std::move(*key), string());  // a repeated key keeps its last value
    }
    close_object();
    return map;
  }

 private:
  template <class Element, class ReadElement>
  std::vector<Element> sequence(ReadElement read_element) {
    open_array("a sequence");
    std::vector<Element> items;
    bool first = true;
    while (next_element(first)) items.push_back(read_element());
    close_array();
    return items;
  }

  // Reads one value into `value` by its kind.
  template <class Value>
  void read_into(Value& value) {
    if constexpr (std::is_same_v<Value, std::string>) value = string();
    else if constexpr (std::is_same_v<Value, std::uint32_t>) value = u32();
    else if constexpr (std::is_same_v<Value, double>) value = f64();
    else if constexpr (std::is_same_v<Value, bool>) value = boolean();
    else if constexpr (std::is_same_v<Value, std::vector<std::string>>) value = string_list();
    else if constexpr (std::is_same_v<Value, std::vector<SessionFile>>) value = session_list();
    else if constexpr (std::is_same_v<Value, std::unordered_map<std::string, std::string>>) value = string_map();
    else if constexpr (std::is_same_v<Value, std::optional<std::string>>) value = optional_string();
    else if constexpr (std::is_same_v<Value, std::optional<bool>>) value = boolean();  // a choice, never null
    else static_assert(sizeof(Value) == 0, "a settings key of a kind the reader does not know");
  }

  template <class Record>
  void read_member(Record& record, std::size_t index) {
    visit_field(fields_of<Record>(), index, [&](const auto& field) { read_into(record.*field.member); });
  }

  template <class Record>
  Record record(std::string_view name) {
    const std::string kind = "struct " + std::string(name);
    Record record;
    if (open_array_or_object(kind) == '{') {
      object_members(record);
    } else {
      array_members(record, kind);
    }
    return record;
  }

  template <class Record>
  void object_members(Record& record) {
    const auto& keys = keys_of<Record>();
    const auto& presences = presences_of<Record>();
    constexpr std::size_t N = field_count<decltype(fields_of<Record>())>;
    std::array<bool, N> seen{};
    bool first = true;
    while (auto key = next_key(first)) {
      const auto* found = std::ranges::find(keys, *key);
      if (found == keys.end()) {  // not ours: checked for syntax, then dropped
        colon();
        skip_value();
        continue;
      }
      const auto index = static_cast<std::size_t>(found - keys.begin());
      if (seen[index]) fail_in_object("duplicate field `" + *key + "`");
      colon();
      read_member(record, index);
      seen[index] = true;
    }
    for (std::size_t i = 0; i < N; ++i) {
      if (presences[i] == Presence::required && !seen[i]) {
        fail_in_object("missing field `" + std::string(keys[i]) + "`");
      }
    }
    close_object();
  }

  template <class Record>
  void array_members(Record& record, const std::string& kind) {
    const auto& presences = presences_of<Record>();
    const auto positions = static_cast<std::size_t>(
        std::ranges::count_if(presences, [](Presence presence) { return presence != Presence::by_name_only; }));
    bool first = true;
    std::size_t count = 0;
    for (; count < positions; ++count) {
      if (!next_element(first)) {
        if (presences[count] == Presence::required) {
          fail_in_array("invalid length " + std::to_string(count) + ", expected " + kind + " with " +
                        std::to_string(positions) + " elements");
        }
        break;
      }
      read_member(record, count);
    }
    // Parsed JSON reports values beyond the last key by the array's length,
    // text by what follows the last one read.
    if (source_ == Source::argument && count == positions && peek() == ',') {
      std::size_t length = positions;
      for (bool later = false; next_element(later); ++length) skip_value();
      fail_in_array("invalid length " + std::to_string(length) + ", expected fewer elements in array");
    }
    close_array();
  }

  Source source_;
};

AppSettings RecordReader::settings() { return record<AppSettings>("AppSettings"); }
SessionFile RecordReader::session_file() { return record<SessionFile>("SessionFile"); }

// Reads one whole text with `read`; faults in file text carry their place.
template <class Value>
std::expected<Value, std::string> read_whole(std::string_view text, Source source,
                                             Value (RecordReader::*read)()) {
  try {
    RecordReader reader(text, source);
    Value value = (reader.*read)();
    reader.finish();
    return value;
  } catch (const JsonFault& fault) {
    if (source == Source::argument) return std::unexpected(fault.message);
    return std::unexpected(fault.message + position_in(text, fault.offset));
  }
}

// Parsed arguments are read as the text they print to. Printing recurses, so
// a value nested deeper than any record may be is refused before it. Invalid
// UTF-8 cannot come from a parse, and is replaced rather than thrown on if it
// ever does.
template <class Value>
std::expected<Value, std::string> read_argument_value(const nlohmann::json& value, Value (RecordReader::*read)()) {
  if (nesting_exceeds(value, MAX_NESTING)) return std::unexpected(std::string(RECURSION_LIMIT_EXCEEDED));
  return read_whole(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), Source::argument, read);
}

}  // namespace

std::expected<AppSettings, std::string> parse_settings_text(std::string_view text) {
  return read_whole(text, Source::file_text, &RecordReader::settings);
}

std::expected<AppSettings, std::string> app_settings_from_json(const nlohmann::json& value) {
  return read_argument_value(value, &RecordReader::settings);
}

std::expected<std::vector<SessionFile>, std::string> session_from_json(const nlohmann::json& value) {
  return read_argument_value(value, &RecordReader::session_list);
}

}  // namespace host
