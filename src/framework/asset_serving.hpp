#pragma once
// How the application scheme answers the web view from the asset table.

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/asset_table.hpp"

namespace framework {

struct AssetResponse {
  std::string body;
  std::string content_type;
  // "Content-Security-Policy" header value; set only for HTML pages.
  std::optional<std::string> content_security_policy;
};

// Receives the fallback lines of a lookup; none is installed in the product.
using AssetDebugLog = std::function<void(std::string_view line)>;

// Answers a request for `url_path` (the URL's path, still percent-encoded).
// A path naming no asset gets "index.html" with the type its own name
// implies; only a table without "/index.html" fails ("asset not found: ").
// `policy` is the configured policy; HTML answers carry it with the table's
// script hashes appended. Any thread.
[[nodiscard]] std::expected<AssetResponse, std::string> serve_asset(const AssetTable& table, std::string_view policy,
                                                                   std::string_view url_path,
                                                                   const AssetDebugLog& debug_log = {});

// The table key for an asset path: rooted at "/", components joined by "/"
// ("\" separates too), empty and "." components dropped, ".." kept.
[[nodiscard]] std::string asset_key(std::string_view asset_path);

}  // namespace framework
