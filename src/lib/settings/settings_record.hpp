#pragma once
// The record the settings file holds, and its parts.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {

// One document to reopen at start-up. Defaults are those of a stored or sent
// element that leaves the key out.
struct SessionFile {
  std::string path;
  std::uint32_t cursor_line = 0;
  std::uint32_t cursor_column = 0;
  double scroll_top = 0;
  double scroll_left = 0;
  bool is_untitled = false;

  bool operator==(const SessionFile&) const = default;
};

// Everything the editor remembers between runs; settings_fields.hpp lists
// the keys, their order in the file and their kinds. A default-constructed record holds, for the keys a stored file may leave
// out, the values such a file yields (`autosave` empty, not "off"); the
// built-in defaults for a missing file come from default_app_settings().
struct AppSettings {
  std::string theme;
  std::string fontFamily;
  std::uint32_t fontSize = 0;
  bool wordWrap = false;
  std::vector<std::string> recentFiles;
  std::vector<SessionFile> lastSession;
  std::string autosave;
  std::uint32_t autosaveDelay = 2000;
  bool showMinimap = false;
  std::string editorTheme = "vs-dark";
  std::unordered_map<std::string, std::string> keybindings;
  bool sortJsonKeys = false;
  std::optional<std::string> openedFolder;
  std::uint32_t sidebarWidth = 250;
  bool sidebarCollapsed = false;
  std::optional<std::string> activeTabPath;
  // The page's column selection choice, stored once the page has made one: a
  // record without it is off and is written as it always was.
  std::optional<bool> enableColumnSelection;

  bool operator==(const AppSettings&) const = default;
};

// What the editor uses while no settings file exists.
[[nodiscard]] AppSettings default_app_settings();

// Compact answers to the page: keys in file order, absent strings as null,
// an absent column selection choice left out.
void to_json(nlohmann::ordered_json& out, const SessionFile& file);
void to_json(nlohmann::ordered_json& out, const AppSettings& settings);

}  // namespace host
