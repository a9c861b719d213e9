/*
 * Supplies the default settings record and turns settings and session entries into ordered JSON.
 * Each key is set in turn on an ordered_json, so members keep that insertion order. Empty optional
 * paths become null, while an unset column-selection flag leaves its key out.
 */
#include "lib/commands/settings_record.hpp"

namespace host {

// Only these four members are set here; every other member keeps whatever value AppSettings itself
// gives it.
AppSettings default_app_settings() {
  AppSettings settings;
  settings.theme = "dark";
  settings.fontFamily = "Consolas";
  settings.fontSize = 14;
  settings.autosave = "off";
  return settings;
}

void to_json(nlohmann::ordered_json& out, const SessionFile& file) {
  out = nlohmann::ordered_json::object();
  out["path"] = file.path;
  out["cursor_line"] = file.cursor_line;
  out["cursor_column"] = file.cursor_column;
  out["scroll_top"] = file.scroll_top;
  out["scroll_left"] = file.scroll_left;
  out["is_untitled"] = file.is_untitled;
}

void to_json(nlohmann::ordered_json& out, const AppSettings& settings) {
  // Turns an empty optional into JSON null, so the key is still written.
  auto optional = [](const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
  };
  out = nlohmann::ordered_json::object();
  out["theme"] = settings.theme;
  out["fontFamily"] = settings.fontFamily;
  out["fontSize"] = settings.fontSize;
  out["wordWrap"] = settings.wordWrap;
  out["recentFiles"] = settings.recentFiles;
  out["lastSession"] = settings.lastSession;
  out["autosave"] = settings.autosave;
  out["autosaveDelay"] = settings.autosaveDelay;
  out["showMinimap"] = settings.showMinimap;
  out["editorTheme"] = settings.editorTheme;
  // Set as an object first, so an empty map still gives {} rather than null. Bindings follow the
  // unordered map's iteration order.
  out["keybindings"] = nlohmann::ordered_json::object();
  for (const auto& [command, keys] : settings.keybindings) out["keybindings"][command] = keys;
  out["sortJsonKeys"] = settings.sortJsonKeys;
  out["openedFolder"] = optional(settings.openedFolder);
  out["sidebarWidth"] = settings.sidebarWidth;
  out["sidebarCollapsed"] = settings.sidebarCollapsed;
  out["activeTabPath"] = optional(settings.activeTabPath);
  if (settings.enableColumnSelection) out["enableColumnSelection"] = *settings.enableColumnSelection;
}

}  // namespace host
