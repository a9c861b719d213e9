/*
 * Builds the refusal texts for command arguments and reads the basic parameter kinds out of a
 * call's JSON body. find_argument locates a value by key, and nesting_exceeds measures its depth.
 * Each ArgReader specialisation checks the JSON type and describes a mismatch through
 * invalid_type_reason and describe_json_value.
 */
#include "lib/commands/command_args.hpp"

namespace host {

namespace {

// Shared by the string reader and by the element check of the sequence reader, so both refusals
// name the same expectation.
constexpr std::string_view kString = "a string";

}  // namespace

std::string describe_json_value(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null:
      return "null";
    case Type::boolean:
      return "boolean `" + value.dump() + "`";
    case Type::number_integer:
    case Type::number_unsigned:
      return "integer `" + value.dump() + "`";
    case Type::number_float:
      return "floating point `" + value.dump() + "`";
    case Type::string:
      // dump() adds the JSON quotes and escapes, so the found text x reads as string "x".
      return "string " + value.dump();
    case Type::array:
      return "sequence";
    case Type::object:
      return "map";
    case Type::binary:
      return "byte array";
    case Type::discarded:
      // A discarded value falls through to "unknown value", as does any type the switch does not
      // list.
      break;
  }
  return "unknown value";
}

std::string invalid_type_reason(const nlohmann::json& found, std::string_view expected) {
  return "invalid type: " + describe_json_value(found) + ", expected " + std::string(expected);
}

std::string invalid_args_error(std::string_view command, std::string_view key,
                               std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(reason);
  return text;
}

std::string missing_key_reason(std::string_view command, std::string_view key) {
  std::string text = "command ";
  text.append(command).append(" missing required key ").append(key);
  return text;
}

std::expected<const nlohmann::json*, std::string> find_argument(const framework::Invoke& call,
                                                                std::string_view key) {
  const auto* args = std::get_if<nlohmann::json>(&call.body);
  if (args == nullptr) {
    std::string text = "command ";
    text.append(call.command)
        .append(" expected a value for key ")
        .append(key)
        .append(" but the IPC call used a bytes payload");
    return std::unexpected(std::move(text));
  }
  // Arguments that are not an object are treated as having no key at all, so the caller sees a
  // missing key rather than a type error.
  if (!args->is_object()) return nullptr;
  auto it = args->find(key);
  if (it == args->end()) return nullptr;
  return &*it;
}

bool nesting_exceeds(const nlohmann::json& value, int limit) {
  std::vector<std::pair<const nlohmann::json*, int>> open;
  // An explicit stack of containers paired with their depth. A scalar root never enters it and is
  // never over the limit.
  if (value.is_structured()) open.emplace_back(&value, 1);
  while (!open.empty()) {
    const auto [container, depth] = open.back();
    open.pop_back();
    // Depth is checked when a container is popped. For [[1]] with limit 1, the outer array is
    // depth 1 and the inner one depth 2, so the result is true.
    if (depth > limit) return true;
    for (const auto& element : *container) {
      if (element.is_structured()) open.emplace_back(&element, depth + 1);
    }
  }
  return false;
}

std::expected<std::string, std::string> ArgReader<std::string>::read(const nlohmann::json& value) {
  if (!value.is_string()) return std::unexpected(invalid_type_reason(value, kString));
  return value.get<std::string>();
}

std::expected<std::optional<std::string>, std::string> ArgReader<std::optional<std::string>>::read(
    const nlohmann::json& value) {
  // Null yields an empty optional, including the null that read_argument passes for an absent key.
  // Anything else must be a string.
  if (value.is_null()) return std::nullopt;
  return ArgReader<std::string>::read(value);
}

std::expected<bool, std::string> ArgReader<bool>::read(const nlohmann::json& value) {
  if (!value.is_boolean()) return std::unexpected(invalid_type_reason(value, "a boolean"));
  return value.get<bool>();
}

std::expected<std::vector<std::string>, std::string> ArgReader<std::vector<std::string>>::read(
    const nlohmann::json& value) {
  if (!value.is_array()) return std::unexpected(invalid_type_reason(value, "a sequence"));
  std::vector<std::string> strings;
  strings.reserve(value.size());
  for (const auto& element : value) {
    // The first non-string element refuses the whole sequence, and the reason describes that
    // element, not the array.
    if (!element.is_string()) return std::unexpected(invalid_type_reason(element, kString));
    strings.push_back(element.get<std::string>());
  }
  return strings;
}

}  // namespace host
