#pragma once
// Reading a whole file within a size limit, and the words for a file over it.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace host {

inline constexpr std::uint64_t MAX_FILE_SIZE = 10ULL * 1024 * 1024;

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

// read_whole_file for a document: only a regular file is read. A directory is
// refused with the system's reason ("Is a directory (os error 21)"), anything
// else (a named pipe, a socket, a device) with not_a_regular_file's words,
// so it never opens as an empty or endless text. Worker threads.
[[nodiscard]] std::expected<std::string, std::string> read_regular_file(const std::filesystem::path& path,
                                                                        std::uint64_t expected_size,
                                                                        std::uint64_t limit);

}  // namespace host
