#pragma once
// The application context: everything fixed at build time that the window
// layer needs to build the application. Built once, then only read.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "framework/asset_table.hpp"
#include "framework/capability.hpp"

namespace framework {

struct Version {
  std::uint32_t major = 0, minor = 0, patch = 0;
  friend bool operator==(const Version&, const Version&) = default;
};

struct PackageInfo {
  std::string product_name;  // the window's first title; the reported app name
  Version version;
  std::string identifier;    // names the per-user configuration folder
  std::string package_name;
  std::vector<std::string> authors;
  std::string description;
  friend bool operator==(const PackageInfo&, const PackageInfo&) = default;
};

// One window as the packaging defines it. Sizes are logical pixels.
struct WindowConfig {
  std::string label;
  std::string url;  // relative to the application's own origin
  std::string title;
  double width = 800, height = 600;
  bool resizable = true;
  bool decorations = true;
  bool visible = true;
  bool focus = true;
  bool shadow = true;
  bool fullscreen = false;
  bool maximized = false;
  bool center = false;
  bool transparent = false;
  bool always_on_top = false;
  bool drag_drop_enabled = true;     // the framework, not the page, takes dropped files
  bool zoom_hotkeys_enabled = false;
  bool use_https_scheme = false;
  friend bool operator==(const WindowConfig&, const WindowConfig&) = default;
};

struct AppConfig {
  PackageInfo package;
  std::vector<WindowConfig> windows;
  std::string content_security_policy;  // as configured; hashes are added when serving
  friend bool operator==(const AppConfig&, const AppConfig&) = default;
};

// How the window layer uses it: creates `config.windows` (label "main"),
// answers its application scheme with
//   serve_asset(assets, config.content_security_policy, uri_path)
// and, before running a "plugin:GROUP|COMMAND" call from a page, asks
//   check_command(grant, name, window_label, from_app_origin)
// and refuses the call with the error text it returns.
struct Context {
  AppConfig config;
  CapabilityGrant grant;
  AssetTable assets;
  friend bool operator==(const Context&, const Context&) = default;
};

// Reads the packaging's configuration document (identity, windows, policy).
[[nodiscard]] std::expected<AppConfig, std::string> parse_app_config(std::string_view json_text);

// "MAJOR.MINOR.PATCH", decimal, nothing else.
[[nodiscard]] std::expected<Version, std::string> parse_version(std::string_view text);

}  // namespace framework
