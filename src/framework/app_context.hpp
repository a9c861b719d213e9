#pragma once
// What the framework needs of the packaging to build the application.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

struct WindowDefinition {
  std::string label = "main";
  std::string url = "index.html";  // relative to the application's own origin
  std::string title;
  int width = 800;
  int height = 600;
  bool resizable = true;
  bool decorations = true;
  bool visible = true;
  bool focus = true;
  bool drag_drop_enabled = true;
  bool zoom_hotkeys_enabled = false;
};

// One answer of the application scheme.
struct AssetResponse {
  std::string body;
  std::string content_type;
  std::optional<std::string> content_security_policy;
};

struct AppContext {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowDefinition> windows;
  // Answers a URL path of the application origin ("/", "/assets/x.js" ...); nothing when even the fallback is absent.
  std::function<std::optional<AssetResponse>(std::string_view url_path)> serve_asset;
  // Whether the grant lets a page of the application origin in this window call a framework command.
  std::function<bool(std::string_view command, std::string_view window_label)> allows_command;
  // Glob patterns ("https://*") the opener may hand to the system.
  std::vector<std::string> opener_url_scope;
};

}  // namespace framework
