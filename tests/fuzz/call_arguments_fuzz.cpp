// Any bytes as the arguments of a call, parsed as the request channel parses
// them, then read as every kind of argument a command has. Each read answers
// a value or the invalid-argument text, and never crashes, hangs or leaks; a
// settings record it reads travels to the page and back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "framework/invoke.hpp"
#include "lib/commands/command_args.hpp"
#include "lib/settings/settings_reader.hpp"

namespace {

[[noreturn]] void broken(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

template <class T>
std::optional<T> read(const framework::Invoke& call, const char* key) {
  auto value = host::read_argument<T>(call, key);
  if (value) return std::move(*value);
  const std::string frame = std::string("invalid args `") + key + "` for command `fuzzed`: ";
  if (!value.error().starts_with(frame)) broken("not the invalid-argument text: " + value.error());
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto args = nlohmann::json::parse(data, data + size, nullptr, false);
  if (args.is_discarded()) return 0;
  framework::Invoke call;
  call.command = "fuzzed";
  call.body = std::move(args);
  (void)read<std::string>(call, "path");
  (void)read<std::optional<std::string>>(call, "activeTabPath");
  (void)read<bool>(call, "recursive");
  (void)read<std::vector<std::string>>(call, "paths");
  (void)read<std::vector<host::SessionFile>>(call, "session");
  if (auto settings = read<host::AppSettings>(call, "settings")) {
    // As the page receives it from read_settings, and sends it back.
    const auto answer = nlohmann::json::parse(nlohmann::ordered_json(*settings).dump(), nullptr, false);
    if (answer.is_discarded()) broken("a record answered as invalid JSON");
    auto again = host::app_settings_from_json(answer);
    if (!again) broken("an answered record is refused: " + again.error());
    if (!(*again == *settings)) broken("an answered record reads back changed");
  }
  return 0;
}
