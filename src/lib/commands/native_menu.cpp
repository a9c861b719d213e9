/*
 * Answers the page's native menu request by doing nothing, always successfully.
 */
#include "lib/commands/native_menu.hpp"

namespace host {

std::expected<void, std::string> rebuild_native_menu(const framework::AppHandle& /*app*/) {
  return {};
}

}  // namespace host
