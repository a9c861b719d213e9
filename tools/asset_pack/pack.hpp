#pragma once
// Turns the files of a built page into the data of an asset table: brotli
// streams in one blob, entries in perfect-hash slot order, script hashes.
// Used by the build-time generator and by tests that need a real table.

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/asset_table.hpp"
#include "framework/perfect_hash.hpp"

namespace asset_pack {

struct SourceFile {
  std::string key;  // "/" + path inside the page's directory
  std::string bytes;
};

// Owns everything its table views; lives behind a pointer so the views stay put.
struct PackedAssets {
  std::vector<unsigned char> blob;
  std::vector<std::string> keys;  // slot order
  std::vector<framework::AssetEntry> entries;
  framework::BuiltPerfectHash index;
  std::vector<std::string> script_hashes;  // key order
  std::vector<std::string_view> script_hash_views;

  struct HtmlPage {
    std::string key;
    std::vector<std::string> inline_hashes;
    std::vector<std::string_view> inline_hash_views;
  };
  std::vector<HtmlPage> html_pages;  // slot order of `html_index`
  std::vector<framework::InlineScriptHashes> inline_hashes;
  framework::BuiltPerfectHash html_index;

  [[nodiscard]] framework::AssetTable table() const;
};

// Every regular file under `dist`, keyed "/" + its relative path, in key order.
[[nodiscard]] std::expected<std::vector<SourceFile>, std::string> read_page_directory(const std::filesystem::path& dist);

// Compresses each file (in parallel) and builds both indexes. `quality` is
// brotli's 0..11.
[[nodiscard]] std::expected<std::unique_ptr<PackedAssets>, std::string> pack_assets(std::vector<SourceFile> files,
                                                                                    int quality = 11);

// The source-form hashes of the inline (no "src") script elements of an HTML page.
[[nodiscard]] std::vector<std::string> inline_script_hashes(std::string_view html);

}  // namespace asset_pack
