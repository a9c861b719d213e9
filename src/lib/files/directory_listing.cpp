/*
 * Lists a folder's entries with opendir and readdir, describing each through fstatat without
 * following links, and recurses depth first so each subfolder's contents follow its own entry.
 * read_directory checks the path's length, passes it through validate_path and starts the walk
 * with a fresh counter. walk_directory shares that counter by reference across every level, so the
 * entry limit spans the whole tree. serialize_file_entry turns each entry into an ordered JSON
 * object.
 */
#include "lib/files/directory_listing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "framework/utf8.hpp"
#include "lib/files/file_times.hpp"
#include "lib/files/os_error.hpp"
#include "lib/files/path_guard.hpp"

namespace host {

namespace {

// Deleter for the DIR handle, so every return from walk_directory, errors included, closes the
// folder.
struct CloseDirectory {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using Directory = std::unique_ptr<DIR, CloseDirectory>;

// Drops the reason of a time that cannot be converted, so an entry dated before 1970 is still
// listed, with no modified time.
std::optional<std::uint64_t> as_optional(std::expected<std::uint64_t, std::string> time) {
  return time ? std::optional(*time) : std::nullopt;
}

// Adds a slash only when the folder lacks one: folder "/" and name "etc" give "/etc", not "//etc".
std::string join(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

}  // namespace

nlohmann::ordered_json serialize_file_entry(const FileEntry& entry) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out.get_ref<nlohmann::ordered_json::object_t&>().reserve(5);  // growing would copy the values
  out["name"] = entry.name;
  out["path"] = entry.path;
  out["is_directory"] = entry.is_directory;
  // A missing size or time is written as JSON null, so every entry carries the same five keys in
  // the same order.
  out["size"] = entry.size ? nlohmann::ordered_json(*entry.size) : nlohmann::ordered_json(nullptr);
  out["modified"] = entry.modified ? nlohmann::ordered_json(*entry.modified) : nlohmann::ordered_json(nullptr);
  return out;
}

void to_json(nlohmann::ordered_json& out, const FileEntry& entry) { out = serialize_file_entry(entry); }

std::expected<std::vector<FileEntry>, std::string> walk_directory(const std::filesystem::path& directory,
                                                                  bool recursive, unsigned depth,
                                                                  std::size_t& counter) {
  // Past either limit the walk returns an empty list, not an error, so a deep or large tree is cut
  // short without notice. The counter is tested only here, on entering a folder, so one large
  // folder can carry it well past the limit.
  if (depth > kWalkDepthLimit || counter > kWalkEntryLimit) return std::vector<FileEntry>{};
  Directory dir(::opendir(directory.c_str()));
  if (!dir) return std::unexpected("Failed to read directory: " + last_os_error());

  const bool folder_is_text = framework::is_valid_utf8(directory.native());
  std::vector<FileEntry> entries;
  for (;;) {
    // readdir returns null both at the end and on failure; only errno, cleared beforehand, tells
    // the two apart.
    errno = 0;
    const dirent* record = ::readdir(dir.get());
    if (record == nullptr) {
      if (errno != 0) return std::unexpected("Failed to read entry: " + last_os_error());
      break;
    }
    const std::string_view raw_name = record->d_name;
    if (raw_name == "." || raw_name == "..") continue;
    const bool name_is_text = framework::is_valid_utf8(raw_name);
    // Hidden names are skipped only when they are valid UTF-8; a dot-name that is not text is
    // still listed.
    if (name_is_text && raw_name.starts_with('.')) continue;

    // Linux's records carry no size or time, so one lstat per entry, relative
    // to the open folder; links are described, never followed.
    FileEntry entry;
    entry.name = name_is_text ? std::string(raw_name) : std::string();
    const std::string native_path = join(directory.native(), raw_name);
    struct stat facts {};
    // If fstatat fails the entry is still listed, as a non-directory with neither size nor time.
    if (::fstatat(::dirfd(dir.get()), record->d_name, &facts, AT_SYMLINK_NOFOLLOW) == 0) {
      entry.is_directory = S_ISDIR(facts.st_mode);
      if (!entry.is_directory) entry.size = static_cast<std::uint64_t>(facts.st_size);
      entry.modified = as_optional(to_file_time(facts.st_mtim));
    }
    ++counter;
    // The path is converted lossily whenever either the folder or the name is not text, since the
    // joined bytes are then not valid UTF-8.
    entry.path = name_is_text && folder_is_text ? native_path : framework::utf8_lossy(native_path);
    // Taken before the move below, after which entry is moved-from and must not be read.
    const bool descend = recursive && entry.is_directory;
    entries.push_back(std::move(entry));
    if (descend) {
      // A folder that cannot be read is listed with nothing below it.
      if (auto below = walk_directory(native_path, true, depth + 1, counter)) {
        entries.insert(entries.end(), std::make_move_iterator(below->begin()),
                       std::make_move_iterator(below->end()));
      }
    }
  }
  return entries;
}

std::expected<std::vector<FileEntry>, std::string> read_directory(std::string path, bool recursive) {
  // The length check comes first, so an overlong text never reaches validate_path's stat and
  // realpath.
  if (auto length = check_path_length(path); !length) return std::unexpected("Failed to read directory: " + length.error());
  auto validated = validate_path(path);
  if (!validated) return std::unexpected(validated.error());
  std::size_t counter = 0;
  return walk_directory(*validated, recursive, 0, counter);
}

}  // namespace host
