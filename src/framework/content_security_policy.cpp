/*
 * Rewrites a policy header value by splitting it at each ';', trimming spaces from each directive
 * and dropping empty ones. It then appends the given sources to the first script-src directive, or
 * adds one at the end, and joins the directives back with "; ".
 */
#include "framework/content_security_policy.hpp"

#include <vector>

namespace framework {

namespace {

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string policy_with_script_sources(std::string_view policy, std::span<const std::string_view> script_sources) {
  std::vector<std::string> directives;
  // Runs up to and including size so the text after the last ';' is kept; "a;b;" yields "a", "b"
  // and an empty piece that is dropped.
  for (std::size_t start = 0; start <= policy.size();) {
    auto end = policy.find(';', start);
    if (end == std::string_view::npos) end = policy.size();
    if (const auto directive = trimmed(policy.substr(start, end - start)); !directive.empty()) {
      directives.emplace_back(directive);
    }
    start = end + 1;
  }

  std::string added;
  for (const auto source : script_sources) (added += ' ') += source;

  bool found = false;
  for (auto& directive : directives) {
    // The trailing blank keeps a longer name such as "script-src-elem" from matching.
    if (directive == "script-src" || directive.starts_with("script-src ")) {
      directive += added;
      found = true;
      break;
    }
  }
  if (!found && !added.empty()) directives.push_back("script-src" + added);

  std::string out;
  for (const auto& directive : directives) {
    if (!out.empty()) out += "; ";
    out += directive;
  }
  return out;
}

}  // namespace framework
