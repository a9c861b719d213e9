// read_file_content on 10 MiB documents, against one plain read of the same bytes.

#include <benchmark/benchmark.h>

#include <map>

#include "bench_support.hpp"
#include "framework/unique_fd.hpp"
#include "lib/commands/document_files.hpp"

namespace {

using namespace bench_support;

constexpr std::size_t kSize = 10 * 1024 * 1024;

std::string repeat_to_size(std::string_view unit, std::size_t size) {
  std::string bytes;
  bytes.reserve(size);
  while (bytes.size() + unit.size() <= size) bytes.append(unit);
  return bytes;
}

// 0: ASCII, 1: UTF-8 with accents, 2: windows-1252 (not UTF-8), 3: UTF-16LE with a mark.
const fs::path& document(int kind) {
  static std::map<int, fs::path> made;
  if (auto it = made.find(kind); it != made.end()) return it->second;
  std::string bytes;
  switch (kind) {
    case 0:
      bytes = repeat_to_size("The quick brown fox jumps over the lazy dog.\n", kSize);
      break;
    case 1:
      bytes = repeat_to_size("Le c\xC5\x93ur d\xC3\xA9\xC3\xA7u \xC3\xA0 l'\xC3\xA9t\xC3\xA9 na\xC3\xAF" "f.\n", kSize);
      break;
    case 2:
      bytes = repeat_to_size("Le caf\xE9 cr\xE8me co\xFBte 3 \x80.\n", kSize);
      break;
    default:
      bytes = "\xFF\xFE" + repeat_to_size(std::string("T\0e\0x\0t\0 \0\xE9\0\n\0", 14), kSize - 2);
      break;
  }
  auto path = bench_dir().path() / ("doc" + std::to_string(kind));
  write_bytes(path, bytes);
  return made[kind] = path;
}

const char* kKindNames[] = {"ascii", "utf8_accents", "windows1252", "utf16le"};

// Size, open, one read into a new buffer, close: what any whole-file read costs.
void RawRead(benchmark::State& state) {
  const auto& path = document(static_cast<int>(state.range(0)));
  state.SetLabel(kKindNames[state.range(0)]);
  for (auto _ : state) {
    const auto size = fs::file_size(path);
    std::string buffer;
    buffer.resize_and_overwrite(size, [&](char* data, std::size_t n) {
      const framework::UniqueFd fd(::open(path.c_str(), O_RDONLY));
      const ssize_t got = ::read(fd.get(), data, n);
      return got < 0 ? 0 : static_cast<std::size_t>(got);
    });
    benchmark::DoNotOptimize(buffer);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
}

void ReadFileContent(benchmark::State& state) {
  const auto& path = document(static_cast<int>(state.range(0)));
  state.SetLabel(kKindNames[state.range(0)]);
  for (auto _ : state) {
    auto content = host::read_file_content(path.string());
    benchmark::DoNotOptimize(content);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
}

// The whole call: arguments, the command, the JSON answer text.
void ReadFileContentDispatched(benchmark::State& state) {
  const auto& path = document(static_cast<int>(state.range(0)));
  state.SetLabel(kKindNames[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(call("read_file_content", {{"path", path.string()}}));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
}

BENCHMARK(RawRead)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFileContent)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFileContentDispatched)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
