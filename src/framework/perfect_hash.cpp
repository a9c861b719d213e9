/*
 * Builds and queries a two-level minimal perfect hash. The generator sorts the keys into about n/2
 * buckets under one bucket seed. Then, fullest bucket first, it searches for a per-bucket seed
 * that sends all of that bucket's keys to distinct free slots among n. If any bucket runs out of
 * tries, the whole build restarts with the next bucket seed. slot_of repeats the same two hashes
 * with the stored seeds, so the build and the lookup must share perfect_hash_of exactly.
 */
#include "framework/perfect_hash.hpp"

#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace framework {

namespace {

// splitmix64's finaliser: FNV alone clusters short keys that share a prefix.
std::uint64_t mix(std::uint64_t x) noexcept {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Half as many buckets as keys, but at least one: 0 or 1 keys give one bucket, and 7 keys give 3.
std::uint32_t bucket_count_for(std::size_t keys) { return static_cast<std::uint32_t>(std::max<std::size_t>(1, keys / 2)); }

// Tries per bucket before the whole build restarts with another bucket seed.
constexpr std::uint32_t kMaxDisplacement = 1u << 20;

}  // namespace

std::uint64_t perfect_hash_of(std::string_view key, std::uint64_t seed) noexcept {
  // The seed is mixed into the FNV-1a offset basis, so each seed gives an unrelated hash of the
  // same bytes.
  std::uint64_t h = 0xcbf29ce484222325ULL ^ mix(seed);
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return mix(h);
}

std::uint32_t PerfectHashIndex::slot_of(std::string_view key) const noexcept {
  // An empty index has slot_count 0, and the modulo below would then divide by zero.
  if (slot_count == 0 || displacements.empty()) return 0;
  const auto bucket = perfect_hash_of(key, bucket_seed) % displacements.size();
  return static_cast<std::uint32_t>(perfect_hash_of(key, displacements[bucket]) % slot_count);
}

std::expected<BuiltPerfectHash, std::string> build_perfect_hash(std::span<const std::string> keys) {
  // Equal keys always hash alike and could never get distinct slots, so they are rejected before
  // any search.
  if (std::unordered_set<std::string_view>(keys.begin(), keys.end()).size() != keys.size()) {
    return std::unexpected("duplicate key in perfect hash input");
  }
  const auto n = static_cast<std::uint32_t>(keys.size());
  const auto buckets = bucket_count_for(keys.size());
  // Even with no keys, displacements keeps one entry per bucket.
  if (n == 0) return BuiltPerfectHash{0, std::vector<std::uint32_t>(buckets, 0), {}};

  // Up to 999 bucket seeds are tried before the build gives up.
  for (std::uint64_t bucket_seed = 1; bucket_seed < 1000; ++bucket_seed) {
    std::vector<std::vector<std::uint32_t>> members(buckets);
    for (std::uint32_t i = 0; i < n; ++i) members[perfect_hash_of(keys[i], bucket_seed) % buckets].push_back(i);

    // Place the fullest buckets first, while most slots are still free.
    std::vector<std::uint32_t> order(buckets);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](auto a, auto b) { return members[a].size() > members[b].size(); });

    // UINT32_MAX in key_of_slot marks a free slot; empty buckets keep displacement 0.
    BuiltPerfectHash built{bucket_seed, std::vector<std::uint32_t>(buckets, 0),
                           std::vector<std::uint32_t>(n, UINT32_MAX)};
    bool placed_all = true;
    std::vector<std::uint32_t> slots;
    for (auto bucket : order) {
      if (members[bucket].empty()) continue;
      bool placed = false;
      for (std::uint32_t d = 1; d < kMaxDisplacement && !placed; ++d) {
        slots.clear();
        placed = true;
        for (auto key : members[bucket]) {
          const auto slot = static_cast<std::uint32_t>(perfect_hash_of(keys[key], d) % n);
          // A slot is refused if an earlier bucket holds it or another key of this bucket already
          // took it under this d.
          if (built.key_of_slot[slot] != UINT32_MAX || std::ranges::find(slots, slot) != slots.end()) {
            placed = false;
            break;
          }
          slots.push_back(slot);
        }
        if (placed) {
          built.displacements[bucket] = d;
          // Slots are committed only once the whole bucket fits, so a failed d leaves no partial
          // claims.
          for (std::size_t i = 0; i < slots.size(); ++i) built.key_of_slot[slots[i]] = members[bucket][i];
        }
      }
      if (!placed) {
        placed_all = false;
        break;
      }
    }
    if (placed_all) return built;
  }
  return std::unexpected("no perfect hash found for the key set");
}

}  // namespace framework
