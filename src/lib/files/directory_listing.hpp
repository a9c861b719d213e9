#pragma once
// Listing a folder for the explorer: one level, or the tree below it.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {

struct FileEntry {
  std::string name;   // "" when the entry's name is not valid UTF-8
  std::string path;   // the folder's path, "/", the name; invalid UTF-8 becomes U+FFFD
  bool is_directory = false;  // false for a link, whatever it points at
  std::optional<std::uint64_t> size;      // none for a directory
  std::optional<std::uint64_t> modified;  // none before 1970
};

[[nodiscard]] nlohmann::ordered_json serialize_file_entry(const FileEntry& entry);
void to_json(nlohmann::ordered_json& out, const FileEntry& entry);

// Folders deeper than this are not opened; nor is any once the walk's
// counter has gone past kWalkEntryLimit.
inline constexpr unsigned kWalkDepthLimit = 10;
inline constexpr std::size_t kWalkEntryLimit = 5000;

// Lists `directory` (and, with `recursive`, every folder below it that the
// limits allow, each directly after its folder). Dot-names are skipped, links
// are listed and never entered. Errors: "Failed to read directory: <reason>",
// "Failed to read entry: <reason>". Worker threads.
[[nodiscard]] std::expected<std::vector<FileEntry>, std::string> walk_directory(
    const std::filesystem::path& directory, bool recursive, unsigned depth, std::size_t& counter);

[[nodiscard]] std::expected<std::vector<FileEntry>, std::string> read_directory(std::string path,
                                                                                bool recursive);

}  // namespace host
