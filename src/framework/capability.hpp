#pragma once
// Which framework and plugin commands the page may call. The application's
// own commands are not framework commands and are never checked here.

#include <expected>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace framework {

// A capability resolved against the permission catalogue: the flat list of
// allowed command names ("plugin:" + group + "|" + command) and URL scope.
struct CapabilityGrant {
  std::string identifier;
  std::vector<std::string> windows;  // labels the grant applies to
  bool app_origin_only = true;       // no remote content is granted anything
  std::set<std::string, std::less<>> allowed_commands;
  std::vector<std::string> opener_url_scope;  // "scheme:*" style patterns

  friend bool operator==(const CapabilityGrant&, const CapabilityGrant&) = default;
};

// Resolves a capability document: {"identifier", "windows": [labels],
// "local": bool, "permissions": [permission ids]}. Unknown permission ids and
// ill-formed documents are errors.
[[nodiscard]] std::expected<CapabilityGrant, std::string> resolve_capability(const nlohmann::json& document);

// True for names of the form "plugin:GROUP|COMMAND", which the grant governs.
[[nodiscard]] bool is_framework_command(std::string_view name);

// Lets a call from window `window_label` run, or answers the refusal text.
// `from_app_origin` is false for content of any other origin.
[[nodiscard]] std::expected<void, std::string> check_command(const CapabilityGrant& grant, std::string_view command,
                                                             std::string_view window_label, bool from_app_origin);

// Whether the opener may hand `url` to the system (the grant's URL scope).
[[nodiscard]] bool url_in_opener_scope(const CapabilityGrant& grant, std::string_view url);

}  // namespace framework
