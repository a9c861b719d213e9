#pragma once
// The policy header sent with every HTML page the application scheme serves.

#include <span>
#include <string>
#include <string_view>

namespace framework {

// `policy` with `script_sources` appended to its `script-src` directive
// (a `script-src` directive is added when the policy has none). Directives are
// joined by "; ", sources by one blank, as the configured policy writes them.
[[nodiscard]] std::string policy_with_script_sources(std::string_view policy,
                                                     std::span<const std::string_view> script_sources);

}  // namespace framework
