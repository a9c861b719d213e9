#pragma once
// How a double is written in the settings file and in the reader's messages.

#include <string>

namespace host {

// The shortest decimal that reads back as `value`, with ".0" on whole numbers
// and an exponent only for magnitudes from 1e16 up or below 1e-5 ("1e16",
// "1.5e-7"); "null" for a value that is not finite.
[[nodiscard]] std::string shortest_double_text(double value);

}  // namespace host
