/*
 * Resolves a path with realpath, which allocates its answer: the unique_ptr frees it, and a
 * failure yields realpath's errno.
 */
#include "lib/files/canonical_path.hpp"

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace host {

std::expected<std::filesystem::path, int> canonical_path(const std::filesystem::path& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return std::unexpected(errno);
  return std::filesystem::path(resolved.get());
}

}  // namespace host
