/*
 * Answers application-scheme requests from the compressed asset table. The URL path is
 * percent-decoded, normalised into a table key, and tried against up to four candidates that end
 * at the root index.html. HTML answers carry the configured policy extended with script hashes,
 * and other assets are returned as their raw bytes.
 */
#include "framework/asset_serving.hpp"

#include <array>

#include "framework/content_security_policy.hpp"
#include "framework/content_type.hpp"
#include "framework/utf8.hpp"

namespace framework {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%" not followed by two hex digits stays as it is.
std::string percent_decoded(std::string_view s) {
  std::string bytes;
  bytes.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Both hex digits must exist, so "a%4" keeps its "%4" literally, while "%41" decodes to one
    // byte.
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = hex_value(s[i + 1]), lo = hex_value(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        bytes += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    bytes += s[i];
  }
  return utf8_lossy(bytes);
}

}  // namespace

std::string asset_key(std::string_view asset_path) {
  std::string key;
  std::size_t start = 0;
  // The <= lets the text after the last separator count as a component: "a//./b\\c" becomes
  // "/a/b/c", and an empty path gives "/".
  while (start <= asset_path.size()) {
    auto end = asset_path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = asset_path.size();
    const auto component = asset_path.substr(start, end - start);
    if (!component.empty() && component != ".") (key += '/') += component;
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

std::expected<AssetResponse, std::string> serve_asset(const AssetTable& table, std::string_view policy,
                                                      std::string_view url_path, const AssetDebugLog& debug_log) {
  // Only one trailing slash is dropped, so "/docs/" is looked up as "docs", "docs.html" and
  // "docs/index.html".
  if (url_path.ends_with('/')) url_path.remove_suffix(1);
  const auto decoded = percent_decoded(url_path);
  // An empty path, as "/" becomes after trimming, means the root page.
  std::string_view asset_path = decoded.empty() ? std::string_view("index.html") : std::string_view(decoded);
  if (asset_path.starts_with('/')) asset_path.remove_prefix(1);

  const std::string path(asset_path);
  // The order matters: a request for "about" tries "/about", then "/about.html" and
  // "/about/index.html", and only then falls back to "/index.html".
  const std::array<std::pair<std::string, std::string>, 4> attempts{{
      {asset_key(path), ""},
      {asset_key(path + ".html"), path + ".html"},
      {asset_key(path + "/index.html"), path + "/index.html"},
      {"/index.html", "index.html"},
  }};

  for (const auto& [key, fallback_name] : attempts) {
    // A line is logged before each fallback attempt, including one that then succeeds; the exact
    // lookup logs nothing.
    if (!fallback_name.empty() && debug_log) {
      debug_log("Asset `" + path + "` not found; fallback to " + fallback_name);
    }
    auto bytes = table.get(key);
    if (!bytes) continue;

    AssetResponse response;
    // The type comes from the requested path, not from the key that matched, so an index.html
    // fallback keeps the type the request's own name implies.
    response.content_type = content_type_for(path, *bytes);
    if (key.ends_with(".html")) {
      response.body = utf8_lossy(*bytes);
      const auto hashes = table.csp_hashes(key);
      response.content_security_policy = policy_with_script_sources(policy, hashes);
    } else {
      response.body = std::move(*bytes);
    }
    return response;
  }
  return std::unexpected("asset not found: " + path);
}

}  // namespace framework
