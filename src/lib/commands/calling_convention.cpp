#include "lib/commands/calling_convention.hpp"

#include "lib/commands/decode.hpp"
#include "lib/commands/json_string.hpp"

namespace host::convention {

namespace {

using Json = nlohmann::ordered_json;
using Serializer = nlohmann::detail::serializer<Json>;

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

// Strings go through our escaper, a document-sized text in runs; everything
// else, and any string that is not valid UTF-8 (the library refuses those),
// through the library's own serializer.
void write_string(std::string& text, Serializer& library, const std::string& string) {
  if (is_valid_utf8(string)) {
    append_json_string(text, string);
  } else {
    library.dump(Json(string), false, false, 0);
  }
}

void write(std::string& text, Serializer& library, const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      write_string(text, library, value.get_ref<const std::string&>());
      return;
    case Json::value_t::array: {
      text.push_back('[');
      bool first = true;
      for (const auto& element : value) {
        if (!std::exchange(first, false)) text.push_back(',');
        write(text, library, element);
      }
      text.push_back(']');
      return;
    }
    case Json::value_t::object: {
      text.push_back('{');
      bool first = true;
      for (const auto& [key, element] : value.items()) {
        if (!std::exchange(first, false)) text.push_back(',');
        write_string(text, library, key);
        text.push_back(':');
        write(text, library, element);
      }
      text.push_back('}');
      return;
    }
    default:
      library.dump(value, false, false, 0);
      return;
  }
}

}  // namespace

std::string dump_compact(const nlohmann::ordered_json& answer) {
  std::string text;
  text.reserve(encoded_size_hint(answer));
  // The library's serializer appends to the same text.
  Serializer library(nlohmann::detail::output_adapter<char>(text), ' ');
  write(text, library, answer);
  return text;
}

}  // namespace host::convention
