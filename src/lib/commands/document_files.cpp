#include "lib/commands/document_files.hpp"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include "framework/utf8.hpp"
#include "lib/files/atomic_file.hpp"
#include "lib/files/file_read.hpp"
#include "lib/files/os_error.hpp"
#include "lib/files/path_guard.hpp"
#include "lib/text/decode.hpp"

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


std::expected<FileContent, std::string> read_file_content(std::string path) {
  // The step that fails for such a path anyway, reached before any work on the text.
  if (auto length = check_path_length(path); !length) return std::unexpected("Failed to get file metadata: " + length.error());
  auto validated = validate_path(path);
  if (!validated) return std::unexpected(validated.error());
  auto size = check_file_size(*validated);
  if (!size) return std::unexpected(size.error());
  auto bytes = read_regular_file(*validated, *size, MAX_FILE_SIZE);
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
    const auto [length, valid] = framework::utf8_sequence(std::string_view(text).substr(i));
    if (!valid) {
      out += "\\x";
      if (byte < 0x10) out += '0';
      append_hex(out, byte);
      ++i;
      continue;
    }
    const std::string_view sequence = std::string_view(text).substr(i, length);
    const char32_t cp = framework::utf8_code_point(sequence);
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
