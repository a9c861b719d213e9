#pragma once
// Bytes read as UTF-8 text, every invalid sequence replaced by U+FFFD.

#include <string>
#include <string_view>

namespace framework {

[[nodiscard]] std::string utf8_lossy(std::string_view bytes);

}  // namespace framework
