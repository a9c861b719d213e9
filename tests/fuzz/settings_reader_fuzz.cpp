// Any bytes as the settings file. The reader answers a record or a message
// that names the place, and never crashes, hangs or leaks; a record it reads
// is written in the file's layout and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "lib/settings/settings_reader.hpp"
#include "lib/settings/settings_writer.hpp"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto record = host::parse_settings_text(text);
  if (!record) {
    if (record.error().find(" at line ") == std::string::npos) broken("a message without its place");
    return 0;
  }
  auto again = host::parse_settings_text(host::settings_file_text(*record));
  if (!again) broken(("the written record does not read back: " + again.error()).c_str());
  if (!(*again == *record)) broken("the written record reads back changed");
  return 0;
}
