/*
 * Finds the per-user configuration folder from the environment, following the XDG base-directory
 * rule and falling back to HOME.
 */
#include "framework/app_paths.hpp"

#include <cstdlib>

namespace framework {

std::expected<std::filesystem::path, std::string> config_home(const char* xdg_config_home,
                                                              const char* home) {
  // A relative XDG_CONFIG_HOME is invalid by the base-directory rules and is ignored.
  if (xdg_config_home != nullptr && *xdg_config_home != '\0') {
    std::filesystem::path folder(xdg_config_home);
    if (folder.is_absolute()) return folder;
  }
  if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".config";
  return std::unexpected(std::string("unknown path"));
}

std::expected<std::filesystem::path, std::string> app_config_dir(std::string_view identifier) {
  // The environment is read on every call, so a changed XDG_CONFIG_HOME or HOME takes effect on
  // the next one.
  auto base = config_home(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  // The "unknown path" error passes through unchanged.
  if (!base) return base;
  return *base / identifier;
}

}  // namespace framework
