#pragma once
// The media type a response carries, chosen from the name the page asked for.

#include <string>
#include <string_view>

namespace framework {

// From the extension of `requested_path`; a name without a known extension is
// typed by the leading bytes of `body` (fonts, images, HTML), else as bytes.
[[nodiscard]] std::string content_type_for(std::string_view requested_path, std::string_view body);

}  // namespace framework
