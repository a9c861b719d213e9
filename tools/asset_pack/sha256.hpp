#pragma once
// SHA-256 (FIPS 180-4), for the script hashes the page's policy allows.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace asset_pack {

[[nodiscard]] std::array<std::uint8_t, 32> sha256(std::string_view bytes);

// The policy's source form: "'sha256-" + Base64 of the digest + "'".
[[nodiscard]] std::string sha256_source(std::string_view bytes);

}  // namespace asset_pack
