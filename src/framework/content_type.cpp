/*
 * Picks a media type for a served asset. The lower-cased extension of the requested path's last
 * component is looked up in a fixed table. Only when the extension is missing or unknown are the
 * body's leading bytes sniffed, and a generic byte stream is the last fallback.
 */
#include "framework/content_type.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace framework {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kByExtension{{
    {"html", "text/html"},       {"htm", "text/html"},         {"js", "text/javascript"},
    {"mjs", "text/javascript"},  {"css", "text/css"},          {"json", "application/json"},
    {"map", "application/json"}, {"svg", "image/svg+xml"},     {"png", "image/png"},
    {"jpg", "image/jpeg"},       {"jpeg", "image/jpeg"},       {"gif", "image/gif"},
    {"ico", "image/vnd.microsoft.icon"}, {"webp", "image/webp"}, {"ttf", "font/ttf"},
    {"otf", "font/otf"},         {"woff", "font/woff"},        {"woff2", "font/woff2"},
    {"wasm", "application/wasm"},
}};

// The extension of the last path component, lower-cased; empty when it has none.
std::string extension_of(std::string_view path) {
  // find_last_of gives npos when there is no separator; npos + 1 wraps to 0, so the whole path
  // becomes the name.
  const auto name = path.substr(std::min(path.size(), path.find_last_of("/\\") + 1));
  const auto dot = name.rfind('.');
  // A leading dot, as in ".env", means no extension rather than the extension "env".
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string ext(name.substr(dot + 1));
  std::ranges::transform(ext, ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

std::string_view sniffed(std::string_view body) {
  const auto starts = [&](std::string_view magic) { return body.starts_with(magic); };
  // The length is given explicitly because this magic starts with a zero byte, which would end a
  // plain C string.
  if (starts(std::string_view("\x00\x01\x00\x00", 4))) return "font/ttf";
  if (starts("OTTO")) return "font/otf";
  if (starts("wOFF")) return "font/woff";
  if (starts("wOF2")) return "font/woff2";
  if (starts("\x89PNG\r\n\x1a\n")) return "image/png";
  if (starts("<svg")) return "image/svg+xml";
  // Markup may follow blanks, so leading whitespace is skipped first; lowering 15 characters is
  // enough to hold "<!doctype html".
  const auto text = body.substr(std::min(body.size(), body.find_first_not_of(" \t\r\n")));
  std::string head(text.substr(0, 15));
  std::ranges::transform(head, head.begin(), [](unsigned char c) { return std::tolower(c); });
  if (head.starts_with("<!doctype html") || head.starts_with("<html")) return "text/html";
  return "application/octet-stream";
}

}  // namespace

std::string content_type_for(std::string_view requested_path, std::string_view body) {
  const auto ext = extension_of(requested_path);
  for (const auto& [known, type] : kByExtension) {
    if (ext == known) return std::string(type);
  }
  return std::string(sniffed(body));
}

}  // namespace framework
