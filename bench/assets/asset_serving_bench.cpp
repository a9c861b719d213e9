// Serving the page from the embedded asset table: every request decompresses
// its asset in full, so the largest asset bounds a request's cost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_context.hpp"
#include "framework/asset_serving.hpp"
#include "pack.hpp"

namespace {

const framework::Context& context() {
  static const auto built = generated_context();
  return built;
}

const framework::AssetEntry& largest_entry(const framework::AssetTable& table) {
  return *std::ranges::max_element(table.entries(), {}, &framework::AssetEntry::size);
}

void serve(benchmark::State& state, const framework::AssetTable& table, std::string_view path, std::size_t bytes) {
  for (auto _ : state) {
    auto response = framework::serve_asset(table, context().config.content_security_policy, path);
    benchmark::DoNotOptimize(response);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_ServeLargestEmbeddedAsset(benchmark::State& state) {
  const auto& entry = largest_entry(context().assets);
  state.SetLabel(std::string(entry.key) + ", " + std::to_string(entry.size) + " bytes");
  serve(state, context().assets, entry.key, entry.size);
}
BENCHMARK(BM_ServeLargestEmbeddedAsset)->Unit(benchmark::kMillisecond);

void BM_ServeIndexPageWithPolicy(benchmark::State& state) {
  serve(state, context().assets, "/", context().assets.find("/index.html")->size);
}
BENCHMARK(BM_ServeIndexPageWithPolicy)->Unit(benchmark::kMicrosecond);

void BM_FindKey(benchmark::State& state) {
  const auto& entry = largest_entry(context().assets);
  const std::string key(entry.key);
  for (auto _ : state) benchmark::DoNotOptimize(context().assets.find(key));
}
BENCHMARK(BM_FindKey);

// The editor's TypeScript worker is the largest file the finished page
// carries; packed here the way the build packs it, from the installed editor.
void BM_ServeEditorTypeScriptWorker(benchmark::State& state) {
  std::filesystem::path worker;
  std::error_code ec;
  for (const auto& file : std::filesystem::directory_iterator(QORVEX_EDITOR_ASSETS, ec)) {
    if (file.path().filename().string().starts_with("ts.worker")) worker = file.path();
  }
  if (worker.empty()) {
    state.SkipWithError("the editor package is not installed (npm ci in ui/)");
    return;
  }
  std::ifstream in(worker, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const auto size = bytes.str().size();
  auto packed = asset_pack::pack_assets({{"/index.html", "<!doctype html>"}, {"/assets/ts.worker.js", bytes.str()}},
                                        QORVEX_ASSET_QUALITY);
  if (!packed) {
    state.SkipWithError(packed.error().c_str());
    return;
  }
  state.SetLabel(std::to_string(size) + " bytes, " + std::to_string((*packed)->blob.size()) + " compressed");
  serve(state, (*packed)->table(), "/assets/ts.worker.js", size);
}
BENCHMARK(BM_ServeEditorTypeScriptWorker)->Unit(benchmark::kMillisecond);

}  // namespace
