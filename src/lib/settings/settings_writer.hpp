#pragma once
// The settings file's text: two-space indentation, every member and element on
// its own line, no line break after the closing brace.

#include <string>

#include "lib/settings/settings_record.hpp"

namespace host {

[[nodiscard]] std::string settings_file_text(const AppSettings& settings);

}  // namespace host
