#include "lib/files/path_guard.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "lib/files/canonical_path.hpp"
#include "lib/files/os_error.hpp"

namespace host {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The fragments are ASCII, so folding ASCII letters decides every match that
// full Unicode lower-casing would: of the characters that lower-case to ASCII,
// U+212A gives "k" (in no fragment) and U+0130 gives "i" plus a combining dot,
// which can never be followed by the "n" or "l" that each fragment's "i" needs.
// Bytes that are not valid UTF-8 are never ASCII, so they match nothing either.
bool contains_folded(std::string_view text, std::string_view fragment) {
  return !std::ranges::search(text, fragment, [](char a, char b) { return ascii_lower(a) == b; })
              .empty();
}

}  // namespace

std::expected<void, std::string> check_path_length(std::string_view path) {
  if (path.size() > MAX_PATH_LENGTH) return std::unexpected(os_error(ENAMETOOLONG));
  return {};
}

std::expected<std::filesystem::path, std::string> validate_path(std::string_view text) {
  // A NUL would silently cut the path short in every system call; such a
  // name cannot exist, so refuse it before it can stand for another file.
  if (text.find('\0') != std::string_view::npos) {
    return std::unexpected("Invalid file path: " + os_error(EINVAL));
  }
  std::filesystem::path path{std::string(text)};
  struct stat facts {};
  if (::stat(path.c_str(), &facts) == 0) {
    auto canonical = canonical_path(path);
    if (!canonical) return std::unexpected("Invalid file path: " + os_error(canonical.error()));
    path = std::move(*canonical);
  }
  for (auto fragment : FORBIDDEN_PATH_FRAGMENTS) {
    if (contains_folded(path.native(), fragment)) {
      return std::unexpected(std::string("Access to system directory is forbidden"));
    }
  }
  return path;
}

}  // namespace host
