/*
 * Tests framework::parse_app_config on the product's own app.json, read from the folder named by
 * the QORVEX_CONFIG_DIR macro, and on small hand-written documents, and tests
 * framework::parse_version. Both return a result that converts to false on failure, and
 * parse_app_config's error is printable text. So each test asserts success first, streams the
 * error, and only then reads fields.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/context.hpp"

namespace {

// Reads the whole file through its stream buffer. A file that cannot be opened yields an empty
// string, which parse_app_config rejects, as the empty case of IllFormedDocumentsAreErrors shows.
std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  // Calling str() on the moved stream (C++20) takes its buffer instead of copying it.
  return std::move(text).str();
}

TEST(AppConfig, TheProductsWindowIdentityAndPolicy) {
  const auto config = framework::parse_app_config(read_text(QORVEX_CONFIG_DIR "/app.json"));
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(config->package.product_name, "QORVEX Editor");
  // The extra parentheses keep the commas of the braced Version from splitting the macro's
  // arguments.
  EXPECT_EQ(config->package.version, (framework::Version{1, 1, 0}));
  EXPECT_EQ(config->package.identifier, "com.brenlow.qorvex");
  EXPECT_EQ(config->package.package_name, "qorvex-editor");

  ASSERT_EQ(config->windows.size(), 1u);
  const auto& window = config->windows[0];
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.url, "index.html");
  EXPECT_EQ(window.title, "QORVEX Editor");
  EXPECT_EQ(window.width, 1200);
  EXPECT_EQ(window.height, 800);
  EXPECT_TRUE(window.resizable && window.decorations && window.visible && window.focus && window.shadow);
  EXPECT_FALSE(window.fullscreen || window.maximized || window.center || window.transparent || window.always_on_top);
  EXPECT_TRUE(window.drag_drop_enabled);
  EXPECT_FALSE(window.zoom_hotkeys_enabled);
  EXPECT_FALSE(window.use_https_scheme);

  EXPECT_EQ(config->content_security_policy,
            "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data: blob: asset: https://asset.localhost; font-src 'self' data:; "
            "worker-src 'self' blob:; connect-src 'self' ipc: https://ipc.localhost; object-src 'none'; "
            "base-uri 'self'; form-action 'self'; frame-ancestors 'none'");
}

// The window gives only label and url, so width 800 and height 600 come from the framework's
// defaults. An empty "csp" array gives an empty policy string.
TEST(AppConfig, UnsetWindowSettingsKeepTheFrameworkDefaults) {
  const auto config = framework::parse_app_config(R"({
    "productName": "P", "version": "0.1.2", "identifier": "org.example.p",
    "package": {"name": "p", "authors": [], "description": ""},
    "app": {"windows": [{"label": "w", "url": "index.html"}], "security": {"csp": []}}})");
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(config->windows[0].width, 800);
  EXPECT_EQ(config->windows[0].height, 600);
  EXPECT_EQ(config->content_security_policy, "");
}

TEST(AppConfig, IllFormedDocumentsAreErrors) {
  // Covers empty text, an unclosed brace, an array at top level, a document with nothing but
  // productName, and a complete document whose version "1.x" is not three numbers.
  for (const auto* text : {"", "{", "[]", R"({"productName": "P"})",
                           R"({"productName": "P", "version": "1.x", "identifier": "i",
                               "package": {"name": "p", "authors": [], "description": ""},
                               "app": {"windows": [], "security": {"csp": []}}})"}) {
    EXPECT_FALSE(framework::parse_app_config(text)) << text;
  }
}

// Only three dot-separated decimal numbers with nothing around them are accepted. A leading "v", a
// sign, a space, a suffix, a fourth part or an empty part each fail, while numbers of several
// digits are fine.
TEST(Version, ReadsOnlyThreeDecimalNumbers) {
  EXPECT_EQ(framework::parse_version("1.1.0"), (framework::Version{1, 1, 0}));
  EXPECT_EQ(framework::parse_version("10.200.3000"), (framework::Version{10, 200, 3000}));
  for (const auto* text : {"", "1", "1.1", "1.1.0.0", "1.1.0-beta", "v1.1.0", "1..0", "1.1.", "-1.1.0", " 1.1.0"}) {
    EXPECT_FALSE(framework::parse_version(text)) << text;
  }
}

}  // namespace
