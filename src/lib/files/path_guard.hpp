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

// The longest path text, in bytes, that any command takes: the system's own
// limit, so no path the system could use is refused.
inline constexpr std::size_t MAX_PATH_LENGTH = 4096;

// Refuses a path longer than MAX_PATH_LENGTH with the operating system's
// reason for it, "File name too long (os error 36)", before anything is done
// with the text.
[[nodiscard]] std::expected<void, std::string> check_path_length(std::string_view path);

// The path a command should use: the canonical path when `path` exists, else
// `path` unchanged. Errors: "Invalid file path: <reason>" when an existing path
// has no canonical form, "Access to system directory is forbidden".
[[nodiscard]] std::expected<std::filesystem::path, std::string> validate_path(std::string_view path);

}  // namespace host
