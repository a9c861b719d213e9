#include "lib/commands/calling_convention.hpp"

#include "framework/utf8.hpp"
#include "lib/json/json_string.hpp"

namespace host::convention {

namespace {

using Json = nlohmann::ordered_json;

// The exact length of every string literal, and at least that of anything else.
std::size_t encoded_size_hint(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return json_string_length(value.get_ref<const std::string&>());
    case Json::value_t::array: {
      std::size_t size = 2;
      for (const auto& element : value) size += encoded_size_hint(element) + 1;
      return size;
    }
    case Json::value_t::object: {
      std::size_t size = 2;
      for (const auto& [key, element] : value.items()) size += json_string_length(key) + 2 + encoded_size_hint(element);
      return size;
    }
    default:
      return 24;
  }
}

// The library's compact text of one value, appended.
void write_by_library(std::string& text, const Json& value) { text += value.dump(); }

// Strings go through our escaper, a document-sized text in runs; everything
// else, and any string that is not valid UTF-8 (the library refuses those),
// through the library's own writer.
void write_string(std::string& text, const std::string& string) {
  if (framework::is_valid_utf8(string)) {
    append_json_string(text, string);
  } else {
    write_by_library(text, Json(string));
  }
}

void write(std::string& text, const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      write_string(text, value.get_ref<const std::string&>());
      return;
    case Json::value_t::array: {
      text.push_back('[');
      bool first = true;
      for (const auto& element : value) {
        if (!std::exchange(first, false)) text.push_back(',');
        write(text, element);
      }
      text.push_back(']');
      return;
    }
    case Json::value_t::object: {
      text.push_back('{');
      bool first = true;
      for (const auto& [key, element] : value.items()) {
        if (!std::exchange(first, false)) text.push_back(',');
        write_string(text, key);
        text.push_back(':');
        write(text, element);
      }
      text.push_back('}');
      return;
    }
    default:
      write_by_library(text, value);
      return;
  }
}

}  // namespace

std::string dump_compact(const nlohmann::ordered_json& answer) {
  std::string text;
  text.reserve(encoded_size_hint(answer));
  write(text, answer);
  return text;
}

}  // namespace host::convention
