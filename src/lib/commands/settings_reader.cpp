#include "lib/commands/settings_reader.hpp"

#include <algorithm>
#include <array>

#include "lib/commands/json_cursor.hpp"

namespace host {

namespace {

enum class Source { file_text, argument };

class RecordReader;

// One key of a record: its name, whether a record may leave it out, how its
// value is read into the record, and whether the array form holds it (keys
// added after the array form was fixed are read by name only, and come last).
template <class Record>
struct Field {
  std::string_view key;
  bool required;
  void (*read)(RecordReader& reader, Record& record);
  bool positional = true;
};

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

  template <class Record, std::size_t N>
  Record record(const std::array<Field<Record>, N>& fields, std::string_view name) {
    const std::string kind = "struct " + std::string(name);
    Record record;
    if (open_array_or_object(kind) == '{') {
      object_members(record, fields);
    } else {
      array_members(record, fields, kind);
    }
    return record;
  }

  template <class Record, std::size_t N>
  void object_members(Record& record, const std::array<Field<Record>, N>& fields) {
    std::array<bool, N> seen{};
    bool first = true;
    while (auto key = next_key(first)) {
      const auto* field = std::ranges::find(fields, *key, &Field<Record>::key);
      if (field == fields.end()) {  // not ours: checked for syntax, then dropped
        colon();
        skip_value();
        continue;
      }
      auto& was_seen = seen[static_cast<std::size_t>(field - fields.begin())];
      if (was_seen) fail_in_object("duplicate field `" + *key + "`");
      colon();
      field->read(*this, record);
      was_seen = true;
    }
    for (std::size_t i = 0; i < N; ++i) {
      if (fields[i].required && !seen[i]) {
        fail_in_object("missing field `" + std::string(fields[i].key) + "`");
      }
    }
    close_object();
  }

  template <class Record, std::size_t Fields>
  void array_members(Record& record, const std::array<Field<Record>, Fields>& fields, const std::string& kind) {
    const auto positions = static_cast<std::size_t>(std::ranges::count_if(fields, &Field<Record>::positional));
    bool first = true;
    std::size_t count = 0;
    for (; count < positions; ++count) {
      if (!next_element(first)) {
        if (fields[count].required) {
          fail_in_array("invalid length " + std::to_string(count) + ", expected " + kind + " with " +
                        std::to_string(positions) + " elements");
        }
        break;
      }
      fields[count].read(*this, record);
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

constexpr std::array<Field<SessionFile>, 6> kSessionFileFields{{
    {"path", true, [](RecordReader& r, SessionFile& f) { f.path = r.string(); }},
    {"cursor_line", true, [](RecordReader& r, SessionFile& f) { f.cursor_line = r.u32(); }},
    {"cursor_column", true, [](RecordReader& r, SessionFile& f) { f.cursor_column = r.u32(); }},
    {"scroll_top", false, [](RecordReader& r, SessionFile& f) { f.scroll_top = r.f64(); }},
    {"scroll_left", false, [](RecordReader& r, SessionFile& f) { f.scroll_left = r.f64(); }},
    {"is_untitled", false, [](RecordReader& r, SessionFile& f) { f.is_untitled = r.boolean(); }},
}};

constexpr std::array<Field<AppSettings>, 17> kAppSettingsFields{{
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
    {"enableColumnSelection", false, [](RecordReader& r, AppSettings& s) { s.enableColumnSelection = r.boolean(); },
     false},
}};

AppSettings RecordReader::settings() { return record(kAppSettingsFields, "AppSettings"); }
SessionFile RecordReader::session_file() { return record(kSessionFileFields, "SessionFile"); }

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

// Parsed arguments are read as the text they print to. Invalid UTF-8 cannot
// come from a parse, and is replaced rather than thrown on if it ever does.
std::string argument_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::expected<AppSettings, std::string> parse_settings_text(std::string_view text) {
  return read_whole(text, Source::file_text, &RecordReader::settings);
}

std::expected<AppSettings, std::string> app_settings_from_json(const nlohmann::json& value) {
  return read_whole(argument_text(value), Source::argument, &RecordReader::settings);
}

std::expected<std::vector<SessionFile>, std::string> session_from_json(const nlohmann::json& value) {
  return read_whole(argument_text(value), Source::argument, &RecordReader::session_list);
}

}  // namespace host
