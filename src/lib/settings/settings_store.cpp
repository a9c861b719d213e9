#include "lib/settings/settings_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <mutex>
#include <system_error>

#include "framework/utf8.hpp"
#include "lib/files/atomic_file.hpp"
#include "lib/files/file_read.hpp"
#include "lib/files/os_error.hpp"
#include "lib/files/path_guard.hpp"
#include "lib/settings/settings_writer.hpp"

namespace host {

namespace {

constexpr const char* kFileName = "settings.json";
constexpr const char* kBackupName = "settings.json.bak";
constexpr std::size_t kRecentFilesKept = 10;
// Far more than ten recent paths, a session of hundreds of documents and the
// key bindings take; a larger file is refused rather than parsed.
constexpr std::uint64_t kMaxSettingsSize = 4 * 1024 * 1024;

// Held by every command for all its work on the file, from its read to its
// write: no change is lost to an overlapping one, and no read meets a write
// that had to be done in place.
std::mutex& store_lock() {
  static std::mutex lock;
  return lock;
}

// Why a stored file could not be taken as a record.
struct LoadFailure {
  std::string error;                 // the read or parse error, as the commands answer it
  std::string reason;                // the bare reason of a failed read
  std::optional<std::string> bytes;  // the file's contents, when they could be read
  bool too_large = false;            // not read for its size
};

// The stored record, or nullopt when there is no file to read.
std::expected<std::optional<AppSettings>, LoadFailure> load(const std::filesystem::path& file) {
  struct stat facts {};
  if (::stat(file.c_str(), &facts) != 0) return std::nullopt;
  const auto size = static_cast<std::uint64_t>(facts.st_size);
  if (size > kMaxSettingsSize) {
    const std::string reason = too_large_reason(size, kMaxSettingsSize);
    return std::unexpected(LoadFailure{"Failed to read settings: " + reason, reason, {}, true});
  }
  auto bytes = read_whole_file(file, size, kMaxSettingsSize);
  if (!bytes) return std::unexpected(LoadFailure{"Failed to read settings: " + bytes.error(), bytes.error(), {}});
  if (!framework::is_valid_utf8(*bytes)) {
    return std::unexpected(LoadFailure{"Failed to read settings: stream did not contain valid UTF-8", {},
                                       std::move(*bytes)});
  }
  auto record = parse_settings_text(*bytes);
  if (!record) {
    return std::unexpected(LoadFailure{"Failed to parse settings: " + record.error(), {}, std::move(*bytes)});
  }
  return std::move(*record);
}

// The stored record, the built-in defaults standing in for a missing file.
std::expected<AppSettings, std::string> load_or_defaults(const std::filesystem::path& file) {
  auto stored = load(file);
  if (!stored) return std::unexpected(std::move(stored.error().error));
  return std::move(*stored).value_or(default_app_settings());
}

std::expected<void, std::string> store(const std::filesystem::path& file, const AppSettings& settings) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return std::unexpected("Failed to create config directory: " + os_error(error.value()));
  const std::string text = settings_file_text(settings);
  // Never a file the next read would refuse.
  if (text.size() > kMaxSettingsSize) {
    return std::unexpected("Failed to write settings: " + too_large_reason(text.size(), kMaxSettingsSize));
  }
  // Never in place: a write that fails part of the way must leave the old record.
  if (auto written = write_file_atomically(file, text, InPlace::never); !written) {
    return std::unexpected("Failed to write settings: " + written.error());
  }
  return {};
}

// A path argument longer than the system takes is refused before the file is read.
std::expected<void, std::string> check_path(std::string_view path) {
  if (auto length = check_path_length(path); !length) return std::unexpected("Failed to write settings: " + length.error());
  return {};
}

std::expected<void, std::string> check_session_paths(const std::vector<SessionFile>& session,
                                                     const std::optional<std::string>& active) {
  for (const auto& file : session) {
    if (auto checked = check_path(file.path); !checked) return checked;
  }
  return active ? check_path(*active) : std::expected<void, std::string>{};
}

std::expected<void, std::string> check_record_paths(const AppSettings& settings) {
  for (const auto& path : settings.recentFiles) {
    if (auto checked = check_path(path); !checked) return checked;
  }
  if (settings.openedFolder) {
    if (auto checked = check_path(*settings.openedFolder); !checked) return checked;
  }
  return check_session_paths(settings.lastSession, settings.activeTabPath);
}

// One read-change-write of the stored record under the store's lock. A stored file that cannot
// be read stops the change, and nothing is written.
std::expected<void, std::string> update(const framework::AppHandle& app,
                                        const std::function<void(AppSettings&)>& change) {
  auto file = settings_file_path(app);
  if (!file) return std::unexpected(file.error());
  std::lock_guard hold(store_lock());
  auto settings = load_or_defaults(*file);
  if (!settings) return std::unexpected(settings.error());
  change(*settings);
  return store(*file, *settings);
}

}  // namespace

std::expected<std::filesystem::path, std::string> settings_file_path(const framework::AppHandle& app) {
  auto folder = app.app_config_dir();
  if (!folder) return std::unexpected("Failed to get config directory: " + folder.error());
  return *folder / kFileName;
}

std::expected<AppSettings, std::string> read_settings(const framework::AppHandle& app) {
  auto file = settings_file_path(app);
  if (!file) return std::unexpected(file.error());
  std::lock_guard hold(store_lock());
  return load_or_defaults(*file);
}

std::expected<void, std::string> write_settings(const framework::AppHandle& app, AppSettings settings) {
  auto file = settings_file_path(app);
  if (!file) return std::unexpected(file.error());
  if (auto checked = check_record_paths(settings); !checked) return checked;
  std::lock_guard hold(store_lock());
  auto stored = load(*file);
  if (stored && *stored) {
    settings.recentFiles = std::move((*stored)->recentFiles);
    settings.lastSession = std::move((*stored)->lastSession);
    settings.activeTabPath = std::move((*stored)->activeTabPath);
  } else if (!stored) {
    // A file that is there but will not read as a record is kept, never silently lost.
    const auto backup = file->parent_path() / kBackupName;
    if (stored.error().too_large) {
      // Moved aside whole rather than copied: the disk may not hold it twice.
      if (::rename(file->c_str(), backup.c_str()) != 0) return std::unexpected("Failed to write settings: " + last_os_error());
    } else if (!stored.error().bytes) {
      return std::unexpected("Failed to write settings: " + stored.error().reason);
    } else if (auto kept = write_file_atomically(backup, *stored.error().bytes, InPlace::never); !kept) {
      return std::unexpected("Failed to write settings: " + kept.error());
    }
  }
  return store(*file, settings);
}

std::expected<std::vector<std::string>, std::string> get_recent_files(const framework::AppHandle& app) {
  auto settings = read_settings(app);
  if (!settings) return std::unexpected(settings.error());
  return std::move(settings->recentFiles);
}

std::expected<void, std::string> add_recent_file(const framework::AppHandle& app, std::string path) {
  if (auto checked = check_path(path); !checked) return checked;
  return update(app, [&](AppSettings& settings) {
    auto& recent = settings.recentFiles;
    std::erase(recent, path);
    recent.insert(recent.begin(), path);
    if (recent.size() > kRecentFilesKept) recent.resize(kRecentFilesKept);
  });
}

std::expected<void, std::string> save_session(const framework::AppHandle& app,
                                              std::vector<SessionFile> session,
                                              std::optional<std::string> activeTabPath) {
  if (auto checked = check_session_paths(session, activeTabPath); !checked) return checked;
  return update(app, [&](AppSettings& settings) {
    settings.lastSession = std::move(session);
    settings.activeTabPath = std::move(activeTabPath);
  });
}

std::expected<std::vector<SessionFile>, std::string> get_last_session(const framework::AppHandle& app) {
  auto settings = read_settings(app);
  if (!settings) return std::unexpected(settings.error());
  return std::move(settings->lastSession);
}

}  // namespace host
