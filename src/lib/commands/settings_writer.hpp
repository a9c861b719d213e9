#pragma once
// The settings file's text: two-space indentation, every member and element on
// its own line, no line break after the closing brace.

#include <string>

#include "lib/commands/settings_record.hpp"

namespace host {

[[nodiscard]] std::string settings_file_text(const AppSettings& settings);

// The shortest decimal that reads back as `value`, with ".0" on whole numbers
// and an exponent only for magnitudes from 1e16 up or below 1e-5 ("1e16",
// "1.5e-7"); "null" for a value that is not finite.
[[nodiscard]] std::string shortest_double_text(double value);

}  // namespace host
