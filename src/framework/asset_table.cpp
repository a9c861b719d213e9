/*
 * Looks up and decompresses assets embedded in the program, and compares tables by content. find
 * and csp_hashes each probe one slot of their perfect-hash index and then compare the stored key,
 * because any key, even an unknown one, maps to some slot. get builds on find and
 * brotli-decompresses into a buffer sized from the recorded length.
 */
#include "framework/asset_table.hpp"

#include <algorithm>

#include <brotli/decode.h>

namespace framework {

const AssetEntry* AssetTable::find(std::string_view key) const noexcept {
  if (data_.entries.empty()) return nullptr;
  // The modulo keeps the slot in range for any key, and the key comparison then turns away keys
  // the table does not hold.
  const auto& entry = data_.entries[data_.index.slot_of(key) % data_.entries.size()];
  return entry.key == key ? &entry : nullptr;
}

std::optional<std::string> AssetTable::get(std::string_view key) const {
  const auto* entry = find(key);
  // An entry whose stream would run past the blob yields nothing rather than a read outside it;
  // widening offset to size_t first keeps the sum from wrapping at 32 bits.
  if (!entry || std::size_t{entry->offset} + entry->compressed_size > data_.blob.size()) return std::nullopt;
  std::string out(entry->size, '\0');
  std::size_t decoded = out.size();
  const auto result = BrotliDecoderDecompress(entry->compressed_size, data_.blob.data() + entry->offset, &decoded,
                                              reinterpret_cast<std::uint8_t*>(out.data()));
  // Output whose length differs from the recorded size counts as a failure, like any decoder
  // error.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != out.size()) return std::nullopt;
  return out;
}

std::vector<std::string_view> AssetTable::csp_hashes(std::string_view html_key) const {
  // These are views into the table's constant data, valid as long as that data is.
  std::vector<std::string_view> hashes(data_.script_hashes.begin(), data_.script_hashes.end());
  if (data_.inline_hashes.empty()) return hashes;
  const auto& page = data_.inline_hashes[data_.inline_index.slot_of(html_key) % data_.inline_hashes.size()];
  if (page.key == html_key) hashes.insert(hashes.end(), page.hashes.begin(), page.hashes.end());
  return hashes;
}

bool operator==(const AssetTable& a, const AssetTable& b) {
  const auto same_entry = [&](const AssetEntry& x, const AssetEntry& y) {
    // Entries compare by their compressed bytes, not by offset, so tables whose blobs are laid out
    // differently can still be equal.
    return x.key == y.key && x.size == y.size &&
           std::ranges::equal(a.data_.blob.subspan(x.offset, x.compressed_size),
                              b.data_.blob.subspan(y.offset, y.compressed_size));
  };
  const auto same_page = [](const InlineScriptHashes& x, const InlineScriptHashes& y) {
    return x.key == y.key && std::ranges::equal(x.hashes, y.hashes);
  };
  return std::ranges::equal(a.data_.entries, b.data_.entries, same_entry) &&
         std::ranges::equal(a.data_.script_hashes, b.data_.script_hashes) &&
         std::ranges::equal(a.data_.inline_hashes, b.data_.inline_hashes, same_page);
}

}  // namespace framework
