#pragma once
// Text from the operating system (paths, handshake data) as valid UTF-8.

#include <string>
#include <string_view>

namespace framework {

// Copies `bytes`, replacing every ill-formed UTF-8 sequence with U+FFFD
// (one replacement per maximal ill-formed subpart).
[[nodiscard]] std::string valid_utf8(std::string_view bytes);

[[nodiscard]] bool is_valid_utf8(std::string_view bytes);

}  // namespace framework
