#pragma once
// The page's files, compressed and compiled into the executable. The table
// only views constant data, so copying or moving it copies a few pointers.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/perfect_hash.hpp"

namespace framework {

struct AssetEntry {
  std::string_view key;           // "/" + path inside the built page, "/" separators
  std::uint32_t offset = 0;       // of the brotli stream inside the table's blob
  std::uint32_t compressed_size = 0;
  std::uint32_t size = 0;         // decompressed
};

// The hashes of one HTML page's inline scripts, keyed like its asset.
struct InlineScriptHashes {
  std::string_view key;
  std::span<const std::string_view> hashes;
};

class AssetTable {
 public:
  struct Data {
    std::span<const unsigned char> blob;
    std::span<const AssetEntry> entries;  // in slot order of `index`
    PerfectHashIndex index;
    // "'sha256-...'" of every ".js" asset, over its decompressed bytes.
    std::span<const std::string_view> script_hashes;
    std::span<const InlineScriptHashes> inline_hashes;  // in slot order of `inline_index`
    PerfectHashIndex inline_index;
  };

  AssetTable() = default;
  explicit AssetTable(Data data) : data_(data) {}

  // The entry stored under exactly `key` (letter case included), or null.
  [[nodiscard]] const AssetEntry* find(std::string_view key) const noexcept;

  // The decompressed bytes under `key`, freshly decompressed on every call.
  // Absent keys and entries that fail to decompress give nothing. Any thread.
  [[nodiscard]] std::optional<std::string> get(std::string_view key) const;

  // The script sources an HTML page's policy allows: every script hash of the
  // table, then the hashes of that page's own inline scripts, if it has any.
  [[nodiscard]] std::vector<std::string_view> csp_hashes(std::string_view html_key) const;

  [[nodiscard]] std::span<const AssetEntry> entries() const noexcept { return data_.entries; }
  [[nodiscard]] std::span<const std::string_view> script_hashes() const noexcept { return data_.script_hashes; }

  // Same keys, same bytes and same hashes; where the data lives does not matter.
  friend bool operator==(const AssetTable& a, const AssetTable& b);

 private:
  Data data_;
};

}  // namespace framework
