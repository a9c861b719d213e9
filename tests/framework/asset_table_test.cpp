/*
 * Tests the packed asset table: exact-key lookup with byte round trips, compression, a damaged
 * entry that reads as absent while the others still read, script hashes for the policy, and the
 * perfect hash that gives each key a slot. Each test packs the fixture page itself and reads
 * through the table view of the packed result.
 */
#include "framework/asset_table.hpp"

#include <gtest/gtest.h>

#include "asset_fixture.hpp"
#include "framework/perfect_hash.hpp"

namespace {

TEST(AssetTable, EveryKeyGivesBackItsOriginalBytes) {
  const auto packed = test_fixture::packed_page();
  const auto table = packed->table();
  for (const auto& file : test_fixture::page_files()) {
    const auto bytes = table.get(file.key);
    ASSERT_TRUE(bytes) << file.key;
    EXPECT_EQ(*bytes, file.bytes) << file.key;
  }
  // The repetitive 200 000-byte script alone exceeds the limit, so the blob stays under 10 000
  // bytes only if that entry is stored compressed.
  EXPECT_LT(packed->blob.size(), 10'000u) << "the repetitive chunk should be stored compressed";
}

TEST(AssetTable, KeysMatchExactlyOrNotAtAll) {
  const auto packed = test_fixture::packed_page();
  const auto table = packed->table();
  // Lookup does no case folding, root prefixing or slash trimming, so each near miss is absent
  // from both find and get.
  for (const auto* key : {"/Index.html", "/INDEX.HTML", "index.html", "/index.htm", "/index.html/", "/", "",
                          "/assets/index-ab_c-123.js", "/missing.js"}) {
    EXPECT_EQ(table.find(key), nullptr) << key;
    EXPECT_FALSE(table.get(key)) << key;
  }
}

TEST(AssetTable, AnEntryThatFailsToDecompressIsAbsent) {
  const auto packed = test_fixture::packed_page();
  auto blob = packed->blob;
  const auto* entry = packed->table().find("/assets/monaco-Xy9.js");
  ASSERT_NE(entry, nullptr);
  // XOR with a constant flips bits across the entry's compressed bytes. This happens in a copy of
  // the blob, so the packed original stays intact.
  for (std::uint32_t i = 0; i < entry->compressed_size; ++i) blob[entry->offset + i] ^= 0x5a;

  auto entries = packed->entries;
  // The table is rebuilt from the damaged blob with the original entries and indexes. The key is
  // still found, but get fails at decompression, and an undamaged entry still reads.
  const framework::AssetTable damaged({blob, entries, packed->index.view(), packed->script_hash_views,
                                       packed->inline_hashes, packed->html_index.view()});
  EXPECT_NE(damaged.find("/assets/monaco-Xy9.js"), nullptr);
  EXPECT_FALSE(damaged.get("/assets/monaco-Xy9.js"));
  EXPECT_TRUE(damaged.get("/index.html"));
}

TEST(AssetTable, ScriptHashesCoverEveryScriptInKeyOrder) {
  const auto packed = test_fixture::packed_page();
  const auto table = packed->table();
  // The two scripts, in key order: index-Ab_c-123.js, then monaco-Xy9.js.
  ASSERT_EQ(table.script_hashes().size(), 2u);
  for (const auto hash : table.script_hashes()) {
    EXPECT_TRUE(hash.starts_with("'sha256-") && hash.ends_with("'")) << hash;
    // 53 characters: the 8-character prefix 'sha256-, 44 base64 characters for a 32-byte digest,
    // and the closing quote.
    EXPECT_EQ(hash.size(), 53u) << hash;
  }
  EXPECT_EQ(table.script_hashes()[0], "'sha256-w+vAI56B6j2wY3YJ83huWJdTW5X72y86g2IReCf8w2A='");
  // Every HTML page gets all of them; the fixture has no inline scripts.
  EXPECT_EQ(table.csp_hashes("/index.html"),
            std::vector<std::string_view>(table.script_hashes().begin(), table.script_hashes().end()));
}

TEST(AssetTable, InlineScriptsOfAPageAddTheirOwnHashes) {
  auto files = test_fixture::page_files();
  files[0].bytes = "<html><script>console.log(1)</script><script type=\"module\" src=\"/a.js\"></script></html>";
  const auto packed = test_fixture::packed_page(files);
  const auto table = packed->table();
  // The one inline script adds its own hash after the two file-script hashes, giving three for
  // index.html. about.html has no inline script and keeps two.
  const auto index_hashes = table.csp_hashes("/index.html");
  ASSERT_EQ(index_hashes.size(), 3u);
  EXPECT_EQ(index_hashes.back(), "'sha256-CihokcEcBW4atb/CW/XWsvWwbTjqwQlE9nj9ii5ww5M='");
  EXPECT_EQ(table.csp_hashes("/about.html").size(), 2u);
}

// i*7919 differs for each i, so all 500 keys are distinct.
TEST(PerfectHash, PlacesEveryKeyInItsOwnSlot) {
  std::vector<std::string> keys;
  for (int i = 0; i < 500; ++i) keys.push_back("/assets/chunk-" + std::to_string(i * 7919) + ".js");
  const auto built = framework::build_perfect_hash(keys);
  ASSERT_TRUE(built) << built.error();
  ASSERT_EQ(built->key_of_slot.size(), keys.size());
  const auto index = built->view();
  for (std::uint32_t i = 0; i < keys.size(); ++i) {
    // key_of_slot maps a slot back to the index of the key placed there, so every key must lead
    // back to its own position.
    EXPECT_EQ(built->key_of_slot[index.slot_of(keys[i])], i) << keys[i];
  }
}

// A repeated key cannot get a slot of its own, so building fails.
TEST(PerfectHash, RefusesDuplicateKeys) {
  const std::vector<std::string> keys{"/a", "/b", "/a"};
  EXPECT_FALSE(framework::build_perfect_hash(keys));
}

}  // namespace
