#pragma once
// Turning a document's bytes into text by the WHATWG decoders, each in
// replacing mode (a malformed sequence becomes U+FFFD). Output is UTF-8.

#include <string>
#include <string_view>

namespace host {

// Decides the encoding from a byte-order mark (UTF-8, UTF-16LE, UTF-16BE,
// removed from the text); without one, UTF-8 when the bytes are valid UTF-8,
// else windows-1252. Never fails. Valid UTF-8 comes back in the same buffer.
[[nodiscard]] std::string decode_document(std::string bytes);

[[nodiscard]] std::string decode_utf16(std::string_view bytes, bool big_endian);
[[nodiscard]] std::string decode_windows1252(std::string_view bytes);

}  // namespace host
