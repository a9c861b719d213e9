#pragma once
// Replacing a file's contents so that a failure cannot leave it half written.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// Writes `bytes` to a new file in the folder of `path`, flushes it to disk and
// renames it over `path`, so readers see either the old contents or the new.
// A link at `path` keeps pointing at its target, which is what gets replaced;
// an existing file keeps its permission bits (and, where allowed, its owner).
// Where that folder will not take a new file or not let it replace the old
// one, or `path` is not a plain file, it writes in place instead (creating or
// truncating `path`).
// Fails with the operating system's reason ("... (os error N)") and then
// leaves the old file as it was and no new file behind. Worker threads.
[[nodiscard]] std::expected<void, std::string> write_file_atomically(const std::filesystem::path& path,
                                                                     std::string_view bytes);

}  // namespace host
