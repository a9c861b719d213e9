#include "lib/files/file_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>

#include "framework/unique_fd.hpp"
#include "lib/files/os_error.hpp"

namespace host {

namespace {

std::string one_decimal(double value) {
  char buffer[64];
  // to_chars rounds exactly, an exact half to the even digit.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return std::string(buffer, ec == std::errc{} ? end : buffer);
}

}  // namespace

std::expected<std::uint64_t, std::string> check_file_size(const std::filesystem::path& path) {
  struct stat facts {};
  if (::stat(path.c_str(), &facts) != 0) return std::unexpected("Failed to get file metadata: " + last_os_error());
  const auto size = static_cast<std::uint64_t>(facts.st_size);
  if (size <= MAX_FILE_SIZE) return size;
  return std::unexpected(too_large_reason(size, MAX_FILE_SIZE));
}

std::string too_large_reason(std::uint64_t size, std::uint64_t limit) {
  constexpr double kMiB = 1024.0 * 1024.0;
  return "File too large (" + one_decimal(static_cast<double>(size) / kMiB) + " MB). Maximum supported size is " +
         std::to_string(limit / (1024 * 1024)) + " MB";
}

namespace {

// Everything `fd` holds, never more than `limit` bytes: past that EFBIG.
std::expected<std::string, std::string> read_all(int fd, std::uint64_t expected_size, std::uint64_t limit) {
  // The size was checked, but a device such as /dev/zero reports 0 and never
  // ends, and a file may grow after the check: the read stops one byte past
  // the limit so memory stays bounded by it.
  const std::size_t kReadLimit = static_cast<std::size_t>(limit) + 1;
  std::string bytes;
  int error = 0;
  // One byte more than expected, so that seeing the end needs no second buffer.
  std::size_t capacity = static_cast<std::size_t>(std::min<std::uint64_t>(expected_size + 1, kReadLimit));
  std::size_t filled = 0;
  for (bool at_end = false; !at_end && error == 0;) {
    bytes.resize_and_overwrite(capacity, [&](char* data, std::size_t size) {
      while (filled < size) {
        const ssize_t got = ::read(fd, data + filled, size - filled);
        if (got == 0) {
          at_end = true;
          break;
        }
        if (got < 0) {
          if (errno == EINTR) continue;
          error = errno;
          break;
        }
        filled += static_cast<std::size_t>(got);
      }
      return filled;
    });
    if (filled >= kReadLimit) error = EFBIG;
    capacity = std::min(capacity * 2, kReadLimit);
  }
  if (error != 0) return std::unexpected(os_error(error));
  return bytes;
}

// Why a file of this mode is not read as a document, or nothing when it is.
std::optional<std::string> refusal_to_read(mode_t mode) {
  if (S_ISREG(mode)) return std::nullopt;
  if (S_ISDIR(mode)) return os_error(EISDIR);
  return not_a_regular_file(mode);
}

}  // namespace

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path,
                                                        std::uint64_t expected_size, std::uint64_t limit) {
  // Not blocking: a named pipe without a writer reads as empty instead of
  // holding a worker forever. Regular files do not notice the flag.
  const framework::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) return std::unexpected(last_os_error());
  return read_all(fd.get(), expected_size, limit);
}

std::expected<std::string, std::string> read_regular_file(const std::filesystem::path& path,
                                                          std::uint64_t expected_size, std::uint64_t limit) {
  // Looked at before it is opened: a socket cannot be opened at all, and
  // opening a device may already act on it.
  struct stat facts {};
  if (::stat(path.c_str(), &facts) != 0) return std::unexpected(last_os_error());
  if (auto refused = refusal_to_read(facts.st_mode)) return std::unexpected(std::move(*refused));
  // Should the path have been replaced since: not blocking on a named pipe,
  // and never becoming the process's controlling terminal.
  const framework::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) return std::unexpected(last_os_error());
  // What was opened is what counts.
  if (::fstat(fd.get(), &facts) != 0) return std::unexpected(last_os_error());
  if (auto refused = refusal_to_read(facts.st_mode)) return std::unexpected(std::move(*refused));
  return read_all(fd.get(), expected_size, limit);
}

}  // namespace host
