#include "framework/web_process_tuning.hpp"

#include <array>
#include <cstdlib>
#include <string>

namespace framework {

std::span<const EngineOption> web_process_engine_options() {
  // The page and its workers run without the engine's top tier (FTL). Its compiles are the
  // costliest and went mostly to the TypeScript worker's first check of a document, whose code
  // and compile data then stay with the idle worker. Measured here (.js restored, 10 s after
  // ready): the web process 10-25 MiB smaller and less CPU during start; key presses in a
  // 1 MiB text painted no later. Without the DFG tier below it as well the web process was
  // 30 MiB smaller still, but a 10 MiB text took twice as long to be coloured.
  static constexpr std::array options{EngineOption{"JSC_useFTLJIT", "0"}};
  return options;
}

void tune_web_processes() {
  for (const auto& [name, value] : web_process_engine_options()) {
    ::setenv(std::string(name).c_str(), std::string(value).c_str(), 0);
  }
}

}  // namespace framework
