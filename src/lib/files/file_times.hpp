#pragma once
// Last-write times of files, in whole seconds since 1970-01-01 00:00:00 UTC.

#include <ctime>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {

struct FileMetadata {
  std::uint64_t modified = 0;
};

struct PathMetadata {
  std::string path;  // as the page sent it
  std::uint64_t modified = 0;
};

void to_json(nlohmann::ordered_json& out, const FileMetadata& value);
void to_json(nlohmann::ordered_json& out, const PathMetadata& value);

// Whole seconds, fractions cut off; a time before 1970 has none and fails
// with "second time provided was later than self".
[[nodiscard]] std::expected<std::uint64_t, std::string> to_file_time(const std::timespec& time);

// Worker threads.
[[nodiscard]] std::expected<FileMetadata, std::string> get_file_metadata(std::string path);
// Never fails: paths whose time cannot be had are left out.
[[nodiscard]] std::expected<std::vector<PathMetadata>, std::string> get_files_metadata(
    std::vector<std::string> paths);

}  // namespace host
