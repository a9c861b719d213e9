/*
 * Resolves a capability document against the permission catalogue into a flat grant, then answers
 * whether a window may call a command and whether a URL lies inside the opener's scope.
 * resolve_capability passes each listed permission id to add_permission. add_permission follows
 * included sets recursively and shares one set of visited ids, so repeats and cycles stop there.
 * check_command and url_in_opener_scope only read the finished grant.
 */
#include "framework/capability.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "framework/permission_catalogue.hpp"

namespace framework {

namespace {

// Adds what `id` allows, following included sets; a set reached twice adds nothing new.
std::expected<void, std::string> add_permission(CapabilityGrant& grant, const std::string& id,
                                                std::set<std::string, std::less<>>& seen) {
  // The id is marked before recursing, so a set that includes itself, or an id listed twice, adds
  // nothing more.
  if (!seen.insert(id).second) return {};
  const auto* permission = find_permission(id);
  if (!permission) return std::unexpected("unknown permission " + id);
  for (const auto& included : permission->includes) {
    // Included sets are added first, and the first failure stops resolution with its error
    // unchanged.
    if (auto added = add_permission(grant, included, seen); !added) return added;
  }
  grant.allowed_commands.insert(permission->commands.begin(), permission->commands.end());
  for (const auto& pattern : permission->url_scope) {
    // Patterns keep first-seen order without repeats, whereas commands are ordered and
    // deduplicated by the set.
    if (std::ranges::find(grant.opener_url_scope, pattern) == grant.opener_url_scope.end()) {
      grant.opener_url_scope.push_back(pattern);
    }
  }
  return {};
}

// "*" matches any run of characters, everything else itself.
bool glob_matches(std::string_view pattern, std::string_view text) {
  const auto star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == text;
  if (!text.starts_with(pattern.substr(0, star))) return false;
  const auto rest = pattern.substr(star + 1);
  // Any later '*' is handled by the recursive call; i starts at star because exactly that many
  // characters matched the prefix.
  for (std::size_t i = star; i <= text.size(); ++i) {
    if (glob_matches(rest, text.substr(i))) return true;
  }
  return false;
}

}  // namespace

std::expected<CapabilityGrant, std::string> resolve_capability(const nlohmann::json& document) {
  try {
    CapabilityGrant grant;
    grant.identifier = document.at("identifier").get<std::string>();
    grant.windows = document.at("windows").get<std::vector<std::string>>();
    // "local" is required and becomes app_origin_only: true grants nothing to content of other
    // origins.
    grant.app_origin_only = document.at("local").get<bool>();
    std::set<std::string, std::less<>> seen;
    for (const auto& id : document.at("permissions").get<std::vector<std::string>>()) {
      if (auto added = add_permission(grant, id, seen); !added) return std::unexpected(added.error());
    }
    return grant;
  } catch (const nlohmann::json::exception& e) {
    return std::unexpected(std::string("invalid capability: ") + e.what());
  }
}

// Only the "plugin:" prefix is checked; the group and command parts are not validated.
bool is_framework_command(std::string_view name) { return name.starts_with("plugin:"); }

std::expected<void, std::string> check_command(const CapabilityGrant& grant, std::string_view command,
                                               std::string_view window_label, bool from_app_origin) {
  const bool window_granted = std::ranges::find(grant.windows, window_label) != grant.windows.end();
  const bool origin_granted = from_app_origin || !grant.app_origin_only;
  // All three must hold: the window label is listed, the origin is allowed, and the exact command
  // name is in the grant.
  if (window_granted && origin_granted && grant.allowed_commands.contains(command)) return {};
  return std::unexpected("Command " + std::string(command) + " not allowed by ACL");
}

bool url_in_opener_scope(const CapabilityGrant& grant, std::string_view url) {
  return std::ranges::any_of(grant.opener_url_scope,
                             [&](const std::string& pattern) { return glob_matches(pattern, url); });
}

}  // namespace framework
