#pragma once
// The one check every document command puts each page path through.

#include <array>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// Lower-case fragments a path may not contain, tested in this order. They name
// the other platform's system folders and are tested as they stand, so on this
// platform only a path whose text carries them (with backslashes) is refused.
inline constexpr std::array<std::string_view, 3> FORBIDDEN_PATH_FRAGMENTS = {
    "\\windows\\system32", "\\windows\\syswow64", "\\program files"};

// The path a command should use: the canonical path when `path` exists, else
// `path` unchanged. Errors: "Invalid file path: <reason>" when an existing path
// has no canonical form, "Access to system directory is forbidden".
[[nodiscard]] std::expected<std::filesystem::path, std::string> validate_path(std::string_view path);

}  // namespace host
