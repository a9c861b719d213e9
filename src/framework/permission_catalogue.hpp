#pragma once
// The framework's own permission identifiers and what each one allows.

#include <string>
#include <string_view>
#include <vector>

namespace framework {

struct Permission {
  std::vector<std::string> includes;   // other permission ids
  std::vector<std::string> commands;   // full command names
  std::vector<std::string> url_scope;  // opener URL patterns
};

// Ids are "core:default", "core:GROUP:default", "core:GROUP:allow-NAME",
// "opener:default", "opener:allow-NAME" and the opener's "allow-default-urls".
// Nothing for an unknown id.
[[nodiscard]] const Permission* find_permission(std::string_view id);

}  // namespace framework
