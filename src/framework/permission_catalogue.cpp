/*
 * Builds, once and on first use, a map from permission id to what that id grants, taken from a
 * fixed table of command groups. Each group gives one allow id per command, default or not, and
 * that id grants just that command. Each group also gets a default id listing its default commands
 * only. core:default includes every core group's default. The opener gets a URL-scope id, and its
 * default is rebuilt to include its two commands' allow ids plus that scope. find_permission hands
 * out pointers into the static map, which stay valid until the process ends.
 */
#include "framework/permission_catalogue.hpp"

#include <algorithm>
#include <map>

namespace framework {

namespace {

// prefix and group differ for core groups: ids read core:window:..., while command names read
// plugin:window|....
struct CommandGroup {
  std::string_view prefix;  // of the permission ids
  std::string_view group;   // in the command names
  std::vector<std::string_view> defaults;
  std::vector<std::string_view> others;  // exist, but need an explicit allow
};

const std::vector<CommandGroup>& command_groups() {
  // Built on first call; every string_view points at a literal, so it stays valid for the whole
  // program.
  static const std::vector<CommandGroup> groups{
      {"core:app", "app",
       {"bundle_type", "framework_version", "identifier", "name", "register_listener", "remove_listener", "version"},
       {"app_hide", "app_show", "default_window_icon", "fetch_data_store_identifiers", "remove_data_store",
        "set_app_theme"}},
      {"core:event", "event", {"emit", "emit_to", "listen", "unlisten"}, {}},
      {"core:image", "image", {"from_bytes", "from_path", "new", "rgba", "size"}, {}},
      {"core:menu", "menu",
       {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
        "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
        "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text",
        "text"},
       {}},
      // The page's handover of its work to the host, kept while its process might end.
      {"core:page", "page", {"forget", "keep", "kept"}, {}},
      {"core:path", "path",
       {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}, {}},
      {"core:resources", "resources", {"close"}, {}},
      {"core:tray", "tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"},
       {}},
      {"core:webview", "webview",
       {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"},
       {"create_webview", "create_webview_window", "reparent", "set_webview_focus", "set_webview_position",
        "set_webview_size", "set_webview_zoom", "webview_close", "webview_hide", "webview_show"}},
      {"core:window", "window",
       {"available_monitors", "current_monitor", "cursor_position", "get_all_windows", "inner_position",
        "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated", "is_enabled",
        "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
        "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size", "primary_monitor",
        "scale_factor", "theme", "title"},
       {"center", "close", "create", "destroy", "hide", "maximize", "minimize", "request_user_attention",
        "set_always_on_top", "set_decorations", "set_focus", "set_fullscreen", "set_max_size", "set_min_size",
        "set_position", "set_resizable", "set_size", "set_title", "show", "start_dragging", "toggle_maximize",
        "unmaximize", "unminimize"}},
      {"opener", "opener", {"open_url", "reveal_item_in_dir"}, {"open_path"}},
  };
  return groups;
}

std::string command_name(std::string_view group, std::string_view command) {
  // Group window and command set_title give plugin:window|set_title.
  return "plugin:" + std::string(group) + "|" + std::string(command);
}

std::string allow_id(std::string_view prefix, std::string_view command) {
  std::string id = std::string(prefix) + ":allow-" + std::string(command);
  // Dashes replace underscores in ids only: core:window with set_title gives
  // core:window:allow-set-title, while the command name keeps set_title.
  std::ranges::replace(id, '_', '-');
  return id;
}

std::map<std::string, Permission, std::less<>> build_catalogue() {
  std::map<std::string, Permission, std::less<>> catalogue;
  Permission core_default;
  for (const auto& group : command_groups()) {
    Permission defaults;
    for (auto command : group.defaults) defaults.commands.push_back(command_name(group.group, command));
    // Both lists get allow ids, but only defaults feed the group's default set; a command in
    // others is reached only by naming its allow id.
    for (const auto& list : {group.defaults, group.others}) {
      for (auto command : list) {
        catalogue[allow_id(group.prefix, command)] = Permission{{}, {command_name(group.group, command)}, {}};
      }
    }
    // Only core: groups join core:default; the opener stays out of it.
    if (group.prefix.starts_with("core:")) core_default.includes.push_back(std::string(group.prefix) + ":default");
    // For the opener group this entry is replaced further down.
    catalogue[std::string(group.prefix) + ":default"] = std::move(defaults);
  }
  // core:default grants no command directly, only through the group defaults it includes.
  catalogue["core:default"] = std::move(core_default);

  // The opener's default set is its two commands plus the ordinary URL kinds.
  catalogue["opener:allow-default-urls"] = Permission{{}, {}, {"mailto:*", "tel:*", "http://*", "https://*"}};
  // Replaces the loop's opener:default, which listed the two commands directly, with includes of
  // their allow ids plus the URL scope.
  catalogue["opener:default"] =
      Permission{{"opener:allow-open-url", "opener:allow-reveal-item-in-dir", "opener:allow-default-urls"}, {}, {}};
  return catalogue;
}

}  // namespace

const Permission* find_permission(std::string_view id) {
  // Function-local static, so initialisation runs once even with concurrent first calls;
  // std::less<> lets find take the string_view without building a string.
  static const auto catalogue = build_catalogue();
  const auto it = catalogue.find(id);
  // Unknown ids, including any not in the table above, give nullptr.
  return it == catalogue.end() ? nullptr : &it->second;
}

}  // namespace framework
