// The settings store reads and writes its whole file on every command: what
// that costs for a well-filled file.

#include <benchmark/benchmark.h>

#include "bench_support.hpp"
#include "lib/settings/settings_reader.hpp"
#include "lib/settings/settings_store.hpp"
#include "lib/settings/settings_writer.hpp"

namespace {

using namespace bench_support;

class BenchApp : public framework::AppHandle {
 public:
  std::expected<fs::path, std::string> app_config_dir() const override {
    return bench_dir().path() / "com.brenlow.qorvex";
  }
};

// Ten recent files, a session of thirty documents, forty key bindings.
const host::AppSettings& filled_settings() {
  static const host::AppSettings settings = [] {
    auto s = host::default_app_settings();
    for (int i = 0; i < 10; ++i) s.recentFiles.push_back("/home/user/projects/app/src/file" + std::to_string(i) + ".ts");
    for (int i = 0; i < 30; ++i) {
      s.lastSession.push_back({"/home/user/projects/app/src/open" + std::to_string(i) + ".ts",
                               static_cast<std::uint32_t>(100 + i), 12, 1520.5 + i, 0, false});
    }
    for (int i = 0; i < 40; ++i) s.keybindings["command.number" + std::to_string(i)] = "Ctrl+Shift+" + std::to_string(i);
    s.activeTabPath = s.lastSession.front().path;
    return s;
  }();
  return settings;
}

void ParseSettingsText(benchmark::State& state) {
  const std::string text = host::settings_file_text(filled_settings());
  for (auto _ : state) benchmark::DoNotOptimize(host::parse_settings_text(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void WriteSettingsText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(host::settings_file_text(filled_settings()));
}

void ReadSettingsCommand(benchmark::State& state) {
  BenchApp app;
  if (!host::write_settings(app, filled_settings())) state.SkipWithError("write failed");
  for (auto _ : state) benchmark::DoNotOptimize(host::read_settings(app));
}

// A read, a change and an atomic replace with its flush to disk.
void AddRecentFileCommand(benchmark::State& state) {
  BenchApp app;
  int n = 0;
  for (auto _ : state) {
    if (!host::add_recent_file(app, "/home/user/file" + std::to_string(n++ % 20))) state.SkipWithError("add failed");
  }
}

}  // namespace

BENCHMARK(ParseSettingsText);
BENCHMARK(WriteSettingsText);
BENCHMARK(ReadSettingsCommand);
BENCHMARK(AddRecentFileCommand);
