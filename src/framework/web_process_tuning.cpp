#include "framework/web_process_tuning.hpp"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace framework {

std::span<const EngineOption> web_process_engine_options() {
  // The page and its workers run without the engine's top tier (FTL). Its compiles are the
  // costliest and went mostly to the TypeScript worker's first check of a document, whose code
  // and compile data then stay with the idle worker. Measured here (.js restored, 10 s after
  // ready): the web process 10-25 MiB smaller and less CPU during start; key presses in a
  // 1 MiB text painted no later. Without the DFG tier below it as well the web process was
  // 30 MiB smaller still, but a 10 MiB text took twice as long to be coloured.
  //
  // On a machine of 16 GB or more the engine's heaps grow "aggressively": a heap may grow to
  // about three times what the last collection left before the next one, and its young
  // generation to about 100 MB. Typing fills the page's heap to that peak within a few hundred
  // keys (0.5 MB of short-lived objects a key), and the pages stay with the process. The growth
  // that smaller machines get (twice the live size) is asked for on every machine: measured here,
  // the tree about 40 MiB smaller both before and after 5,000 keys typed into a 1 MiB text, with
  // key presses painted no later.
  static constexpr std::array options{EngineOption{"JSC_useFTLJIT", "0"},
                                      EngineOption{"JSC_aggressiveHeapThresholdInMB", "1048576"}};
  return options;
}

namespace {

std::vector<std::string_view>& variables_put_in() {
  static std::vector<std::string_view> names;
  return names;
}

}  // namespace

void tune_web_processes() {
  auto& put_in = variables_put_in();
  put_in.clear();
  for (const auto& [name, value] : web_process_engine_options()) {
    const std::string variable(name);
    if (std::getenv(variable.c_str())) continue;  // the user's own
    if (::setenv(variable.c_str(), std::string(value).c_str(), 1) == 0) put_in.push_back(name);
  }
}

std::span<const std::string_view> variables_for_web_processes_only() { return variables_put_in(); }

}  // namespace framework
