// Prints the settings record's keys as src/lib/settings/settings_fields.json
// holds them; the page's tests and the end-to-end harness read that file.
//   qorvex_settings_fields > src/lib/settings/settings_fields.json

#include <cstdio>
#include <string>

#include "lib/settings/settings_fields.hpp"

int main() {
  const std::string text = host::settings_fields_description().dump(2) + "\n";
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
