/*
 * Tests framework::serve_asset over the fixture page. Cases cover which stored file answers a
 * requested path, the content type, whether a policy header comes with the response, the fallback
 * log lines, and how HTML bytes are made valid UTF-8. It also tests framework::asset_key's path
 * normalizing. Expected bodies come straight from the fixture's unpacked source list.
 */
#include "framework/asset_serving.hpp"

#include <gtest/gtest.h>

#include "asset_fixture.hpp"

namespace {

// The script-src directive here is where serve_asset inserts the script hashes for HTML responses.
constexpr std::string_view kPolicy = "default-src 'self'; script-src 'self'; object-src 'none'";

struct Case {
  std::string_view requested;
  std::string_view answered_by;  // key whose bytes come back
  std::string_view content_type;
};

// packed is declared before table, and members are initialized in declaration order, so the table
// is made from an already packed page.
class AssetServing : public ::testing::Test {
 protected:
  std::unique_ptr<asset_pack::PackedAssets> packed = test_fixture::packed_page();
  framework::AssetTable table = packed->table();

  // Looks the key up in the unpacked source list, so a matching body proves the packed bytes came
  // back intact.
  std::string bytes_of(std::string_view key) const {
    for (const auto& file : test_fixture::page_files()) {
      if (file.key == key) return file.bytes;
    }
    ADD_FAILURE() << "no fixture file " << key;
    return {};
  }
};

// Tries go in order: the exact key, then name plus ".html", then name plus "/index.html", then
// "/index.html". The content type follows the requested name's extension, not the answering
// file's, so "/json.worker.js" gets the index page typed as script. Key matching is
// case-sensitive.
TEST_F(AssetServing, FindsTheAssetOrFallsBackInOrder) {
  const Case cases[] = {
      {"/", "/index.html", "text/html"},
      {"", "/index.html", "text/html"},
      {"/index.html", "/index.html", "text/html"},
      {"/assets/index-Ab_c-123.js", "/assets/index-Ab_c-123.js", "text/javascript"},
      {"/assets/index-Q1.css", "/assets/index-Q1.css", "text/css"},
      {"/favicon.svg", "/favicon.svg", "image/svg+xml"},
      {"/assets/codicon-Z9.ttf", "/assets/codicon-Z9.ttf", "font/ttf"},
      // name + ".html", then the directory's index page
      {"/about", "/about.html", "text/html"},
      {"/docs", "/docs/index.html", "text/html"},
      {"/docs/", "/docs/index.html", "text/html"},
      // names of nothing get the page itself, typed by their own name
      {"/settings", "/index.html", "text/html"},
      {"/json.worker.js", "/index.html", "text/javascript"},
      {"/assets/", "/index.html", "text/html"},
      {"/Index.html", "/index.html", "text/html"},
      {"/assets/INDEX-Q1.CSS", "/index.html", "text/css"},
      // percent-decoding and component joining before the lookup
      {"/assets/my%20file.css", "/assets/my file.css", "text/css"},
      {"/.//assets/./index-Q1.css", "/assets/index-Q1.css", "text/css"},
      {"/assets\\index-Q1.css", "/assets/index-Q1.css", "text/css"},
      {"/assets%2Findex-Q1.css", "/assets/index-Q1.css", "text/css"},
      {"/assets/../favicon.svg", "/index.html", "image/svg+xml"},  // ".." is not resolved
      {"/%ff%fe.js", "/index.html", "text/javascript"},
      {"/bad%zzescape.css", "/index.html", "text/css"},
  };
  // Only HTML answers carry a policy header, so its expected presence is read from the answering
  // key's extension.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.requested));
    const auto response = framework::serve_asset(table, kPolicy, c.requested);
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->body, bytes_of(c.answered_by));
    EXPECT_EQ(response->content_type, c.content_type);
    EXPECT_EQ(response->content_security_policy.has_value(), c.answered_by.ends_with(".html"));
  }
}

// With two scripts in the fixture, both hashes are inserted after 'self' in script-src, separated
// by spaces, and the other directives are unchanged.
TEST_F(AssetServing, HtmlCarriesThePolicyWithTheScriptHashes) {
  const auto response = framework::serve_asset(table, kPolicy, "/");
  ASSERT_TRUE(response);
  const auto& hashes = packed->script_hashes;
  ASSERT_EQ(hashes.size(), 2u);
  EXPECT_EQ(response->content_security_policy,
            "default-src 'self'; script-src 'self' " + hashes[0] + " " + hashes[1] + "; object-src 'none'");
}

// "/settings" logs three misses, naming the request without its leading slash. "/about" stops
// after one miss because about.html exists.
TEST_F(AssetServing, LogsEachFallbackItTries) {
  std::vector<std::string> lines;
  const auto response = framework::serve_asset(table, kPolicy, "/settings",
                                               [&](std::string_view line) { lines.emplace_back(line); });
  ASSERT_TRUE(response);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Asset `settings` not found; fallback to settings.html",
                       "Asset `settings` not found; fallback to settings/index.html",
                       "Asset `settings` not found; fallback to index.html",
                   }));

  lines.clear();
  ASSERT_TRUE(framework::serve_asset(table, kPolicy, "/about",
                                     [&](std::string_view line) { lines.emplace_back(line); }));
  EXPECT_EQ(lines, std::vector<std::string>{"Asset `about` not found; fallback to about.html"});
}

// The lone byte 0xE9 is not valid UTF-8 and becomes U+FFFD (EF BF BD), while the valid three-byte
// sequence after it is kept.
TEST_F(AssetServing, HtmlIsSentAsUtf8WithBadBytesReplaced) {
  auto files = test_fixture::page_files();
  files[1].bytes = "<p>caf\xe9 \xe2\x82\xac</p>";
  const auto repacked = test_fixture::packed_page(files);
  const auto response = framework::serve_asset(repacked->table(), kPolicy, "/about.html");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->body, "<p>caf\xef\xbf\xbd \xe2\x82\xac</p>");
}

// Without an index page the last fallback has nothing to serve, so the call fails with an error
// naming the request without its slash.
TEST_F(AssetServing, WithoutAnIndexPageAMissingNameFails) {
  auto files = test_fixture::page_files();
  std::erase_if(files, [](const auto& file) { return file.key == "/index.html"; });
  const auto repacked = test_fixture::packed_page(files);
  const auto response = framework::serve_asset(repacked->table(), kPolicy, "/settings");
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error(), "asset not found: settings");
}

// Backslashes become slashes, empty and "." components are dropped, and a trailing slash goes. The
// result always starts with "/", and ".." is kept as it is.
TEST(AssetKey, JoinsComponentsUnderTheRoot) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"index.html", "/index.html"}, {"a/b.js", "/a/b.js"},     {"a//b", "/a/b"}, {"./a/./b", "/a/b"},
      {"a\\b", "/a/b"},              {"a/../b", "/a/../b"},     {"", "/"},        {"/", "/"},
      {"a/", "/a"},
  };
  for (const auto& [path, key] : cases) EXPECT_EQ(framework::asset_key(path), key) << path;
}

}  // namespace
