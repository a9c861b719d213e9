#pragma once
// What the build compiled into the executable: the built page as an asset
// table, and the packaging's configuration files as text. Generated data;
// read only, from any thread.

#include <optional>
#include <string_view>

#include "framework/asset_table.hpp"

namespace embedded {

[[nodiscard]] framework::AssetTable page_assets();

// A file of the configuration folder by its relative path ("app.json",
// "capabilities/main.json"); nothing for a name that was not embedded.
[[nodiscard]] std::optional<std::string_view> config_file(std::string_view name);

}  // namespace embedded
