#pragma once
// Fixture files for the benchmarks, made once per run in a temporary folder.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/invoke.hpp"
#include "lib/commands/dispatch.hpp"

namespace bench_support {

namespace fs = std::filesystem;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "qorvex-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline BenchDir& bench_dir() {
  static BenchDir dir;
  return dir;
}

inline void write_bytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One round trip through the command handler, as the window's channel makes it.
inline std::string call(const std::string& command, nlohmann::json args) {
  auto promise = std::make_shared<std::promise<std::string>>();
  auto answer = promise->get_future();
  framework::Invoke invoke;
  invoke.command = command;
  invoke.body = std::move(args);
  invoke.responder = framework::Responder([promise](bool, std::string json) { promise->set_value(std::move(json)); });
  if (!host::dispatch_command(invoke)) std::abort();
  return answer.get();
}

}  // namespace bench_support
