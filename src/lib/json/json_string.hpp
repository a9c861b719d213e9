#pragma once
// Strings written as JSON string literals, byte for byte as the JSON library
// writes them (no ASCII escaping, controls as \u00xx), but a whole document at
// a time: the text is scanned word by word and copied in runs.

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// The length of `text` written as a JSON literal, quotes included.
[[nodiscard]] std::size_t json_string_length(std::string_view text);

// Appends `text` as a JSON literal. `text` must be valid UTF-8.
void append_json_string(std::string& out, std::string_view text);

}  // namespace host
