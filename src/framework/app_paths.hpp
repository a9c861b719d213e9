#pragma once
// Where this application keeps its per-user files.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace framework {

// The per-user configuration base folder: $XDG_CONFIG_HOME when it is an
// absolute path, else $HOME/.config. Null or empty variables count as unset.
// Fails with "unknown path" when neither gives a folder. Pure; any thread.
[[nodiscard]] std::expected<std::filesystem::path, std::string> config_home(const char* xdg_config_home,
                                                                            const char* home);

// The application's configuration folder: config_home() of the current
// environment joined with the application identifier. Nothing is created.
// Any thread, as long as nobody changes the environment meanwhile.
[[nodiscard]] std::expected<std::filesystem::path, std::string> app_config_dir(std::string_view identifier);

}  // namespace framework
