/*
 * Builds the plain-English texts the window shows when its page's process has ended or its page
 * stops answering. Each function adds a comma-joined list of names only when that list is not
 * empty.
 */
#include "framework/window_notices.hpp"

#include "framework/page_reloads.hpp"

namespace framework {
namespace {

// Puts ", " between names, never before the first: {"a.txt", "b.txt"} gives "a.txt, b.txt", and an
// empty list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

}  // namespace

std::string process_ended_notice(ProcessEnd why, bool reloaded, const std::vector<std::string>& not_kept) {
  std::string text = why == ProcessEnd::crashed ? "The page's process crashed" : "The page's process ran out of memory";
  text += reloaded ? "; the page was loaded again."
                   : (", " + std::to_string(page_reloads_limit) + " times within a minute; it is not loaded again.");
  if (!not_kept.empty()) text += " Too large to keep, and lost: " + joined(not_kept) + ".";
  return text;
}

std::string not_responding_title(std::string_view product_name) {
  return std::string(product_name) + " is not responding";
}

std::string not_responding_detail(const std::vector<std::string>& unsaved) {
  std::string text = "The window's page does not answer. It may answer if you wait.";
  if (!unsaved.empty()) text += " Closing now loses the unsaved changes to: " + joined(unsaved) + ".";
  return text;
}

}  // namespace framework
