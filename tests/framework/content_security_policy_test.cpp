/*
 * Checks two steps of script hashing in the page's Content Security Policy.
 * policy_with_script_sources adds hash sources to script-src and leaves every other directive as
 * it was. sha256_source turns bytes into the quoted 'sha256-…' source form.
 */
#include "framework/content_security_policy.hpp"

#include <gtest/gtest.h>

#include "sha256.hpp"

namespace {

using Sources = std::vector<std::string_view>;

TEST(ContentSecurityPolicy, AppendsScriptSourcesToScriptSrcOnly) {
  struct Case {
    std::string_view policy;
    Sources sources;
    std::string_view expected;
  };
  // Row by row: sources join an existing script-src; no sources change nothing; with no
  // script-src, a new one holds only the hashes, not copied from default-src; script-src-elem is
  // not taken for script-src; spaces and an empty trailing directive are dropped and the rest
  // joined with '; '.
  const Case cases[] = {
      {"default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'",
       {"'sha256-A'", "'sha256-B'"},
       "default-src 'self'; script-src 'self' 'wasm-unsafe-eval' 'sha256-A' 'sha256-B'; style-src 'self'"},
      {"script-src 'self'", {}, "script-src 'self'"},
      {"default-src 'self'", {"'sha256-A'"}, "default-src 'self'; script-src 'sha256-A'"},
      {"default-src 'self'", {}, "default-src 'self'"},
      {"script-src-elem 'none'; script-src 'self'", {"'sha256-A'"}, "script-src-elem 'none'; script-src 'self' 'sha256-A'"},
      {" default-src 'self' ;script-src 'self'; ", {"'sha256-A'"}, "default-src 'self'; script-src 'self' 'sha256-A'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(framework::policy_with_script_sources(c.policy, c.sources), c.expected) << c.policy;
  }
}

TEST(ScriptHash, IsTheBase64Sha256InSourceForm) {
  // The 56-byte input, its one-byte padding marker and its eight-byte length need 65 bytes, so
  // hashing spills into a second 64-byte block.
  const std::pair<std::string, std::string_view> cases[] = {
      {"", "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='"},
      {"abc", "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='"},
      // 56 bytes: the length no longer fits in the first padding block
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "'sha256-JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE='"},
      {std::string(1'000'000, 'a'), "'sha256-zcduXJkU+5KBocfihNc+Z/GAmkiklyAOBG05zMcRLNA='"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(asset_pack::sha256_source(input), expected) << input.size() << " bytes";
  }
}

}  // namespace
