#pragma once
// How the page's web processes run its scripts: options of the JavaScript engine, which the
// web processes read from the environment they inherit from this process.

#include <span>
#include <string_view>

namespace framework {

struct EngineOption {
  std::string_view name;  // as the environment spells it
  std::string_view value;
};

// The options the web processes start with, unless the environment already names them.
[[nodiscard]] std::span<const EngineOption> web_process_engine_options();

// Puts each option the environment does not name yet into it; one the user set stays as set.
// Main thread, before any other thread starts and before the first web process.
void tune_web_processes();

// The variables tune_web_processes put in (not those the user had set): programs this one starts
// for the user get an environment without them.
[[nodiscard]] std::span<const std::string_view> variables_for_web_processes_only();

}  // namespace framework
