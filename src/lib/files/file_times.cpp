/*
 * Reads files' modification times as whole seconds since 1970 and writes them as JSON. Both public
 * lookups go through modified_time, which checks the length, validates the path and stats it
 * following links. get_file_metadata maps each failing step to its own message, while
 * get_files_metadata quietly drops every path that fails.
 */
#include "lib/files/file_times.hpp"

#include <sys/stat.h>

#include "lib/files/os_error.hpp"
#include "lib/files/path_guard.hpp"

namespace host {

namespace {

// Which step of modified_time failed; get_file_metadata picks its message prefix by it.
enum class Step { guard, metadata, time };

struct TimeFailure {
  Step step;
  std::string reason;
};

// The guard, then the metadata following links, then the conversion.
std::expected<std::uint64_t, TimeFailure> modified_time(const std::string& path) {
  // The metadata step fails for such a path anyway; it is refused before any work on the text.
  if (auto length = check_path_length(path); !length) return std::unexpected(TimeFailure{Step::metadata, length.error()});
  auto validated = validate_path(path);
  if (!validated) return std::unexpected(TimeFailure{Step::guard, validated.error()});
  struct stat facts {};
  // stat, not lstat: a link reports its target's time.
  if (::stat(validated->c_str(), &facts) != 0) return std::unexpected(TimeFailure{Step::metadata, last_os_error()});
  auto time = to_file_time(facts.st_mtim);
  if (!time) return std::unexpected(TimeFailure{Step::time, time.error()});
  return *time;
}

}  // namespace

void to_json(nlohmann::ordered_json& out, const FileMetadata& value) {
  out = nlohmann::ordered_json::object();
  out["modified"] = value.modified;
}

void to_json(nlohmann::ordered_json& out, const PathMetadata& value) {
  out = nlohmann::ordered_json::object();
  out["path"] = value.path;
  out["modified"] = value.modified;
}

std::expected<std::uint64_t, std::string> to_file_time(const std::timespec& time) {
  // tv_nsec is never negative, so a negative tv_sec is always before 1970.
  if (time.tv_sec < 0) return std::unexpected(std::string("second time provided was later than self"));
  return static_cast<std::uint64_t>(time.tv_sec);
}

std::expected<FileMetadata, std::string> get_file_metadata(std::string path) {
  auto time = modified_time(path);
  if (time) return FileMetadata{*time};
  // A guard failure passes its message through unchanged, while a metadata failure gains a prefix,
  // so an overlong path reads "Failed to get file metadata: File name too long (os error 36)".
  switch (time.error().step) {
    case Step::guard:
      return std::unexpected(std::move(time.error().reason));
    case Step::metadata:
      return std::unexpected("Failed to get file metadata: " + time.error().reason);
    case Step::time:
      break;
  }
  // Only Step::time reaches here, leaving the switch through its break.
  return std::unexpected("Failed to convert time: " + time.error().reason);
}

std::expected<std::vector<PathMetadata>, std::string> get_files_metadata(std::vector<std::string> paths) {
  std::vector<PathMetadata> answer;
  answer.reserve(paths.size());
  for (auto& path : paths) {
    // The page's own text is moved into the answer, not the canonical path, so the page can match
    // each answer to what it sent.
    if (auto time = modified_time(path)) answer.push_back(PathMetadata{std::move(path), *time});
  }
  return answer;
}

}  // namespace host
