#pragma once
// Scripts the framework adds to the application's pages, embedded from scripts/*.js at build time.

#include <string_view>

namespace framework::gtk::page_scripts {

// Defines window.__qorvexIpc: invoke(cmd, args) and onEvent(receiver).
[[nodiscard]] std::string_view bridge();
// The opener's handling of clicks on external links the user opens in a new window.
[[nodiscard]] std::string_view link_click();

}  // namespace framework::gtk::page_scripts
