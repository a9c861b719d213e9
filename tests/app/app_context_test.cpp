// The context the executable really carries: built from config/ and the page
// built into the build folder.

#include "app_context.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "framework/asset_serving.hpp"
#include "framework/context_thread.hpp"
#include "sha256.hpp"

namespace {

// The context must compare equal whether it is built twice here, through context_thread_main, or
// by framework::build_context_on_thread. The last returns a result whose error has a message,
// which the assertion prints before the value is dereferenced.
TEST(GeneratedContext, IsTheSameOnEveryBuildAndOnAnyThread) {
  const auto here = generated_context();
  EXPECT_EQ(generated_context(), here);
  EXPECT_EQ(context_thread_main(), here);
  const auto on_thread = framework::build_context_on_thread(context_thread_main);
  ASSERT_TRUE(on_thread) << on_thread.error().message;
  EXPECT_EQ(*on_thread, here);
}

// The trailing true means the call comes from the app's own origin. From window "main", the grant
// must allow a window command and refuse a file-read command.
TEST(GeneratedContext, CarriesTheProductWindowAndGrant) {
  const auto context = generated_context();
  EXPECT_EQ(context.config.package.product_name, "QORVEX Editor");
  EXPECT_EQ(context.config.package.identifier, "com.brenlow.qorvex");
  ASSERT_EQ(context.config.windows.size(), 1u);
  EXPECT_EQ(context.config.windows[0].label, "main");
  EXPECT_TRUE(framework::check_command(context.grant, "plugin:window|set_title", "main", true));
  EXPECT_FALSE(framework::check_command(context.grant, "plugin:fs|read_file", "main", true));
}

// For each entry, find must return that very entry (pointer equality), and get must yield exactly
// the entry's recorded size in bytes.
TEST(EmbeddedPage, EveryAssetIsFoundUnderItsRootedKey) {
  const auto assets = generated_context().assets;
  ASSERT_FALSE(assets.entries().empty());
  for (const auto& entry : assets.entries()) {
    EXPECT_TRUE(entry.key.starts_with('/')) << entry.key;
    EXPECT_EQ(assets.find(entry.key), &entry) << entry.key;
    const auto bytes = assets.get(entry.key);
    ASSERT_TRUE(bytes) << entry.key;
    EXPECT_EQ(bytes->size(), entry.size) << entry.key;
  }
  EXPECT_NE(assets.find("/index.html"), nullptr);
}

// Hashes are recomputed from the bytes get returns and sorted on both sides, so the order of
// script_hashes does not matter. The page served for "/" must then name every hash in its policy.
TEST(EmbeddedPage, ScriptHashesAreThoseOfTheDecompressedScripts) {
  const auto context = generated_context();
  std::vector<std::string> expected;
  for (const auto& entry : context.assets.entries()) {
    if (entry.key.ends_with(".js")) expected.push_back(asset_pack::sha256_source(*context.assets.get(entry.key)));
  }
  std::vector<std::string> actual(context.assets.script_hashes().begin(), context.assets.script_hashes().end());
  std::ranges::sort(expected);
  std::ranges::sort(actual);
  EXPECT_EQ(actual, expected);

  const auto page = framework::serve_asset(context.assets, context.config.content_security_policy, "/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->content_type, "text/html");
  ASSERT_TRUE(page->content_security_policy);
  for (const auto& hash : expected) EXPECT_NE(page->content_security_policy->find(hash), std::string::npos) << hash;
}

// A script with a single character outside ASCII is kept by the engine a second time, decoded
// (two bytes a character beyond Latin-1), for as long as it lives: the build escapes them all.
TEST(EmbeddedPage, EveryScriptIsWrittenInAsciiAlone) {
  const auto assets = generated_context().assets;
  for (const auto& entry : assets.entries()) {
    if (!entry.key.ends_with(".js")) continue;
    const auto bytes = assets.get(entry.key);
    ASSERT_TRUE(bytes) << entry.key;
    // Bytes are compared as unsigned char because a plain char may be signed, and there 0x80 and
    // above would read as negative and slip past the test.
    const auto outside = std::ranges::find_if(*bytes, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    EXPECT_EQ(outside, bytes->end()) << entry.key << " at byte " << (outside - bytes->begin());
  }
}

}  // namespace
