#pragma once
// The file system's own name for an existing path.

#include <expected>
#include <filesystem>

namespace host {

// Absolute, every link resolved, "." and ".." removed; or the errno of the failure.
[[nodiscard]] std::expected<std::filesystem::path, int> canonical_path(const std::filesystem::path& path);

}  // namespace host
