#include "lib/commands/document_files.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include "lib/commands/atomic_file.hpp"
#include "lib/commands/decode.hpp"
#include "lib/commands/os_error.hpp"
#include "lib/commands/path_guard.hpp"

namespace host {

namespace {

// One whole line per call, flushed, so lines of concurrent writes interleave
// only line by line. A closed standard output just drops the line; so does a
// pipe whose reader went away, which must not end the process: this thread
// takes the broken pipe as an error instead of a signal.
void print_progress_line(std::string line) {
  thread_local const bool broken_pipe_is_an_error = [] {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    return pthread_sigmask(SIG_BLOCK, &signals, nullptr) == 0;
  }();
  (void)broken_pipe_is_an_error;
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

std::string one_decimal(double value) {
  char buffer[64];
  // to_chars rounds exactly, an exact half to the even digit.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return std::string(buffer, ec == std::errc{} ? end : buffer);
}

}  // namespace

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path,
                                                        std::uint64_t expected_size, std::uint64_t limit) {
  // Not blocking: a named pipe without a writer reads as empty instead of
  // holding a worker forever. Regular files do not notice the flag.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::unexpected(last_os_error());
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
  ::close(fd);
  if (error != 0) return std::unexpected(os_error(error));
  return bytes;
}

namespace {

// Characters the quoted form writes as \u{...}: controls, and the invisible
// format and separator characters that would hide in a log line.
bool is_unprintable(char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
  switch (cp) {
    case 0x00A0: case 0x00AD: case 0x061C: case 0x1680: case 0x180E: case 0x202F: case 0x205F:
    case 0x3000: case 0xFEFF:
      return true;
    default:
      break;
  }
  return (cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x206F) || (cp >= 0xFFF9 && cp <= 0xFFFB) ||
         (cp >= 0xE000 && cp <= 0xF8FF) || cp >= 0xF0000;
}

void append_hex(std::string& out, unsigned value) {
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
  out.append(buffer, end);
}

}  // namespace

void to_json(nlohmann::ordered_json& out, FileContent&& value) {
  out = nlohmann::ordered_json::object();
  // The ordered object copies its values when it grows: room first, so the
  // text is moved in once and never copied.
  out.get_ref<nlohmann::ordered_json::object_t&>().reserve(2);
  out["content"] = std::move(value.content);
  out["size"] = value.size;
}

void to_json(nlohmann::ordered_json& out, const FileContent& value) {
  to_json(out, FileContent(value));
}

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

std::expected<FileContent, std::string> read_file_content(std::string path) {
  // The step that fails for such a path anyway, reached before any work on the text.
  if (auto length = check_path_length(path); !length) return std::unexpected("Failed to get file metadata: " + length.error());
  auto validated = validate_path(path);
  if (!validated) return std::unexpected(validated.error());
  auto size = check_file_size(*validated);
  if (!size) return std::unexpected(size.error());
  auto bytes = read_whole_file(*validated, *size, MAX_FILE_SIZE);
  if (!bytes) return std::unexpected("Failed to read file: " + bytes.error());
  return FileContent{decode_document(std::move(*bytes)), *size};
}

std::expected<void, std::string> write_file_content(std::string path, std::string content) {
  // Refused before the progress lines, which would carry the whole text.
  if (auto length = check_path_length(path); !length) {
    print_progress_line("File write error: " + length.error());
    return std::unexpected("Failed to write file: " + length.error());
  }
  print_progress_line("Request to write file: " + path);
  auto validated = validate_path(path);
  if (!validated) {
    print_progress_line("Path validation failed: " + validated.error());
    return std::unexpected(validated.error());
  }
  print_progress_line("Path validated: " + quoted_path(*validated));
  // Through a new file renamed over the old one, so a failed save cannot
  // leave the document cut short.
  auto written = write_file_atomically(*validated, content);
  if (!written) {
    print_progress_line("File write error: " + written.error());
    return std::unexpected("Failed to write file: " + written.error());
  }
  return {};
}

std::expected<void, std::string> rename_file(std::string old_path, std::string new_path) {
  for (const auto* path : {&old_path, &new_path}) {
    if (auto length = check_path_length(*path); !length) return std::unexpected(length.error());
  }
  auto from = validate_path(old_path);
  if (!from) return std::unexpected(from.error());
  auto to = validate_path(new_path);
  if (!to) return std::unexpected(to.error());
  if (::rename(from->c_str(), to->c_str()) != 0) return std::unexpected(last_os_error());
  return {};
}

std::string quoted_path(const std::filesystem::path& path) {
  const std::string& text = path.native();
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Take one UTF-8 sequence; a byte that starts none is shown as \xNN.
    std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
    const std::string_view sequence = std::string_view(text).substr(i, length);
    if (length == 0 || sequence.size() != length || !is_valid_utf8(sequence)) {
      out += "\\x";
      if (byte < 0x10) out += '0';
      append_hex(out, byte);
      ++i;
      continue;
    }
    char32_t cp = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    switch (cp) {
      case '\\': out += "\\\\"; continue;
      case '"': out += "\\\""; continue;
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      case '\n': out += "\\n"; continue;
      case '\0': out += "\\0"; continue;
      default: break;
    }
    if (is_unprintable(cp)) {
      out += "\\u{";
      append_hex(out, static_cast<unsigned>(cp));
      out += '}';
    } else {
      out.append(sequence);
    }
  }
  out += '"';
  return out;
}

}  // namespace host
