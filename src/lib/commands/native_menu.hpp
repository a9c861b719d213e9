#pragma once
// The page asks for a native menu on some platforms; this host builds none.

#include <expected>
#include <string>

#include "framework/invoke.hpp"

namespace host {

// Does nothing and never fails: no native menu exists and no menu events are sent.
[[nodiscard]] std::expected<void, std::string> rebuild_native_menu(const framework::AppHandle& app);

}  // namespace host
