#pragma once
// Reading, writing and renaming the page's documents.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace host {

inline constexpr std::uint64_t MAX_FILE_SIZE = 10ULL * 1024 * 1024;

// The answer of read_file_content.
struct FileContent {
  std::string content;  // decoded text, without a byte-order mark
  std::uint64_t size = 0;  // the file's length before the read, mark included
};
void to_json(nlohmann::ordered_json& out, FileContent&& value);
void to_json(nlohmann::ordered_json& out, const FileContent& value);

// The file's length when it is at most MAX_FILE_SIZE. Errors:
// "Failed to get file metadata: <reason>", "File too large (10.5 MB). ...".
[[nodiscard]] std::expected<std::uint64_t, std::string> check_file_size(const std::filesystem::path& path);

// "File too large (10.5 MB). Maximum supported size is 10 MB" for a file of
// `size` bytes over `limit` (a whole number of MiB).
[[nodiscard]] std::string too_large_reason(std::uint64_t size, std::uint64_t limit);

// The whole contents of `path`, read without waiting for a writer (a named
// pipe nobody writes to reads as empty) and never more than `limit` bytes:
// past that, "File too large (os error 27)". `expected_size` sizes the buffer.
// Errors are the operating system's reason alone.
[[nodiscard]] std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path,
                                                                      std::uint64_t expected_size,
                                                                      std::uint64_t limit);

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
