#pragma once
// Reading, writing and renaming the page's documents.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "lib/files/file_read.hpp"

namespace host {

// The answer of read_file_content.
struct FileContent {
  std::string content;  // decoded text, without a byte-order mark
  std::uint64_t size = 0;  // the file's length before the read, mark included
};
void to_json(nlohmann::ordered_json& out, FileContent&& value);
void to_json(nlohmann::ordered_json& out, const FileContent& value);

// Worker threads, each of these.
[[nodiscard]] std::expected<FileContent, std::string> read_file_content(std::string path);
// Stores `content` as UTF-8 exactly and reports progress on standard output.
[[nodiscard]] std::expected<void, std::string> write_file_content(std::string path, std::string content);
// Replacing move; errors are the operating system's reason alone.
[[nodiscard]] std::expected<void, std::string> rename_file(std::string old_path, std::string new_path);

// `path` in double quotes with backslashes, quotes and control characters
// escaped, as the progress lines show it.
[[nodiscard]] std::string quoted_path(const std::filesystem::path& path);

}  // namespace host
