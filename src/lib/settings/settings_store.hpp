#pragma once
// The settings store: one JSON file in the application's configuration folder
// holding the editor settings, the recent files and the last session.
//
// Nothing is kept in memory between commands. Every command holds the store's
// lock from its read to its write, so overlapping changes never drop one
// another; the file is replaced whole by a rename, so an interrupted write
// leaves the old record.
// All commands run on worker threads and block them on file input and output.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/invoke.hpp"
#include "lib/settings/settings_reader.hpp"
#include "lib/settings/settings_record.hpp"

namespace host {

// "settings.json" in the application's configuration folder.
[[nodiscard]] std::expected<std::filesystem::path, std::string> settings_file_path(
    const framework::AppHandle& app);

// The stored record; the built-in defaults while there is no file. A file
// over 4 MiB is refused unread.
[[nodiscard]] std::expected<AppSettings, std::string> read_settings(const framework::AppHandle& app);

// Replaces the stored settings with `settings`, except for the keys the store
// maintains itself (`recentFiles`, `lastSession`, `activeTabPath`), which keep
// their stored values when a readable file exists: the page's copy of them is
// older than the store's. A file that cannot be read as a record is kept as
// "settings.json.bak" before it is replaced (one over the size limit is moved
// there whole). Paths over the system's limit are refused, as is a record
// whose file would be over the size limit; the file is never changed in place.
[[nodiscard]] std::expected<void, std::string> write_settings(const framework::AppHandle& app,
                                                              AppSettings settings);

// The stored recent files, most recent first.
[[nodiscard]] std::expected<std::vector<std::string>, std::string> get_recent_files(
    const framework::AppHandle& app);

// Puts `path` first in the recent files (once, compared exactly) and keeps ten.
// Like save_session, refuses a path over the system's limit before reading.
[[nodiscard]] std::expected<void, std::string> add_recent_file(const framework::AppHandle& app,
                                                               std::string path);

// Stores the documents to reopen and the one that was active.
[[nodiscard]] std::expected<void, std::string> save_session(const framework::AppHandle& app,
                                                            std::vector<SessionFile> session,
                                                            std::optional<std::string> activeTabPath);

// The stored session, as saved.
[[nodiscard]] std::expected<std::vector<SessionFile>, std::string> get_last_session(
    const framework::AppHandle& app);

}  // namespace host
