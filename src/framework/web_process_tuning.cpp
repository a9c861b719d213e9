#include "framework/web_process_tuning.hpp"

#include <array>
#include <cstdlib>
#include <string>

namespace framework {

std::span<const EngineOption> web_process_engine_options() {
  // The page and its workers run without the optimising tiers (DFG, and FTL above it). What
  // they cost an editor outweighs what they buy: the TypeScript worker's first check of a
  // document, the heaviest script here, compiled much of its 7 MB of script twice more, and
  // that code and its compile data stayed with the idle worker. Measured here (.js restored,
  // 10 s after ready): the web process about 30 MiB smaller; a 600 KB script's first check
  // used about a fifth less CPU and was done as soon; key presses painted no later.
  static constexpr std::array options{EngineOption{"JSC_useDFGJIT", "0"}};
  return options;
}

void tune_web_processes() {
  for (const auto& [name, value] : web_process_engine_options()) {
    ::setenv(std::string(name).c_str(), std::string(value).c_str(), 0);
  }
}

}  // namespace framework
