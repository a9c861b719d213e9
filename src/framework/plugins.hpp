#pragma once
// The framework's plugins an application may add to its builder.

#include <memory>
#include <string>
#include <vector>

#include "framework/invoke.hpp"
#include "framework/plugin.hpp"

namespace framework {

// Called on the running instance's main thread when the program is started again;
// the new process's arguments (program path first) and working directory.
using SecondLaunchCallback = void (*)(AppHandle& app, std::vector<std::string> args, std::string cwd);

// Keeps one instance per user session: a second start hands its arguments to
// the first and ends with exit code 0.
[[nodiscard]] std::unique_ptr<Plugin> single_instance_plugin(SecondLaunchCallback on_second_launch);

struct OpenerOptions {
  // Adds the page script that opens external links the user opens in a new window.
  bool open_links_on_click = false;
};
// "plugin:opener|open_url" and "plugin:opener|reveal_item_in_dir".
[[nodiscard]] std::unique_ptr<Plugin> opener_plugin(OpenerOptions options);

// Native open, save and folder dialogs (AppHandle::dialogs).
[[nodiscard]] std::unique_ptr<Plugin> dialog_plugin();

// File-system plugin; its page commands all stay outside any grant here.
[[nodiscard]] std::unique_ptr<Plugin> fs_plugin();

}  // namespace framework
