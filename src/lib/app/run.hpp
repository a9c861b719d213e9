#pragma once
// Start-up of the editor: assembles the application and runs it.

#include <expected>
#include <string>
#include <vector>

#include "framework/invoke.hpp"

namespace host {

// Main thread. Does not return while the application lives: the process ends
// with 0 on close or after handing over to a running instance, and with 101
// on every start-up failure. A failed build leaves as framework::FatalError.
void run();

// The setup hook: the windows exist and the loop runs; nothing to do.
[[nodiscard]] std::expected<void, std::string> setup_app(framework::AppHandle& app);

// A second launch reached the running instance: bring its window to the front.
// The arguments and working directory are deliberately not used.
void focus_existing_window(framework::AppHandle& app, std::vector<std::string> args, std::string cwd);

}  // namespace host
