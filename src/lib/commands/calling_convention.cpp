#include "lib/commands/calling_convention.hpp"

namespace host::convention {

namespace {

// At least the length of the compact text for all but escaped characters.
std::size_t encoded_size_hint(const nlohmann::ordered_json& value) {
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::string:
      return value.get_ref<const std::string&>().size() + 2;
    case nlohmann::ordered_json::value_t::array: {
      std::size_t size = 2;
      for (const auto& element : value) size += encoded_size_hint(element) + 1;
      return size;
    }
    case nlohmann::ordered_json::value_t::object: {
      std::size_t size = 2;
      for (const auto& [key, element] : value.items()) size += key.size() + 4 + encoded_size_hint(element);
      return size;
    }
    default:
      return 24;
  }
}

}  // namespace

std::string dump_compact(const nlohmann::ordered_json& answer) {
  std::string text;
  text.reserve(encoded_size_hint(answer));
  // The library's own serializer, as dump() uses it, but into our buffer.
  nlohmann::detail::serializer<nlohmann::ordered_json> writer(nlohmann::detail::output_adapter<char>(text), ' ');
  writer.dump(answer, false, false, 0);
  return text;
}

}  // namespace host::convention
