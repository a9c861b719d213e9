// Listing a tree, timing many files, and the cost of a call itself.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_support.hpp"
#include "lib/files/directory_listing.hpp"
#include "lib/files/file_times.hpp"

namespace {

using namespace bench_support;

// 5,000 entries: 50 folders of 99 files each (50 + 4,950).
const fs::path& tree() {
  static const fs::path root = [] {
    auto path = bench_dir().path() / "tree";
    for (int d = 0; d < 50; ++d) {
      auto folder = path / ("dir" + std::to_string(d));
      fs::create_directories(folder);
      for (int f = 0; f < 99; ++f) write_bytes(folder / ("file" + std::to_string(f) + ".txt"), "x");
    }
    return path;
  }();
  return root;
}

void ReadDirectoryRecursive(benchmark::State& state) {
  const auto& root = tree();
  for (auto _ : state) {
    auto entries = host::read_directory(root.string(), true);
    if (!entries || entries->size() != 5000) state.SkipWithError("unexpected listing");
    benchmark::DoNotOptimize(entries);
  }
}

void ReadDirectoryRecursiveDispatched(benchmark::State& state) {
  const auto& root = tree();
  for (auto _ : state) benchmark::DoNotOptimize(call("read_directory", {{"path", root.string()}, {"recursive", true}}));
}

// The same facts printed by find(1), a whole program started each time.
void FindPrintf(benchmark::State& state) {
  const std::string command = "find " + tree().string() + " -mindepth 1 -printf '%p %s %T@\\n' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("find failed");
  }
}

std::vector<std::string> hundred_paths() {
  std::vector<std::string> paths;
  for (int f = 0; f < 100; ++f) {
    paths.push_back((tree() / ("dir" + std::to_string(f % 50)) / ("file" + std::to_string(f) + ".txt")).string());
  }
  return paths;
}

void GetFilesMetadata100(benchmark::State& state) {
  const auto paths = hundred_paths();
  for (auto _ : state) benchmark::DoNotOptimize(host::get_files_metadata(paths));
}

void GetFilesMetadata100Dispatched(benchmark::State& state) {
  const nlohmann::json args = {{"paths", hundred_paths()}};
  for (auto _ : state) benchmark::DoNotOptimize(call("get_files_metadata", args));
}

// One call at a time, waiting for each answer: the calling convention's own cost.
void DispatchTrivialCommand(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(call("rebuild_native_menu", nlohmann::json::object()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

BENCHMARK(ReadDirectoryRecursive)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadDirectoryRecursiveDispatched)->Unit(benchmark::kMillisecond);
BENCHMARK(FindPrintf)->Unit(benchmark::kMillisecond);
BENCHMARK(GetFilesMetadata100)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetFilesMetadata100Dispatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(DispatchTrivialCommand)->Unit(benchmark::kMicrosecond);

}  // namespace
