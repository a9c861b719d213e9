#pragma once
// A minimal perfect hash over a fixed key set, made once when the executable
// is built: a lookup costs one hash to pick a bucket, one seeded hash to pick
// the slot, and the caller's single key comparison.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// The seeded hash both the build-time generator and the run-time lookup use.
[[nodiscard]] std::uint64_t perfect_hash_of(std::string_view key, std::uint64_t seed) noexcept;

// Read-only index: `displacements[bucket]` is the seed that spreads that
// bucket's keys onto free slots. Views constant data; trivially copied.
struct PerfectHashIndex {
  std::uint64_t bucket_seed = 0;
  std::span<const std::uint32_t> displacements;
  std::uint32_t slot_count = 0;

  // The one slot `key` can live in; the caller compares the key stored there.
  // Meaningless (but in range) for keys outside the set; 0 for an empty index.
  [[nodiscard]] std::uint32_t slot_of(std::string_view key) const noexcept;
};

// What the generator produces: the index data and, for each slot, which of
// the input keys was placed there.
struct BuiltPerfectHash {
  std::uint64_t bucket_seed = 0;
  std::vector<std::uint32_t> displacements;
  std::vector<std::uint32_t> key_of_slot;

  [[nodiscard]] PerfectHashIndex view() const {
    return {bucket_seed, displacements, static_cast<std::uint32_t>(key_of_slot.size())};
  }
};

// Build time only. Keys must be distinct; fails on duplicates.
[[nodiscard]] std::expected<BuiltPerfectHash, std::string> build_perfect_hash(
    std::span<const std::string> keys);

}  // namespace framework
