/*
 * Tests framework::resolve_capability on the product's capabilities/main.json and on altered
 * documents. It then tests check_command, is_framework_command and url_in_opener_scope against the
 * resolved grant. product_grant records a failed resolve and returns an empty grant, so the test
 * still runs to the end.
 */
#include "framework/capability.hpp"

#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// nlohmann::json::parse throws on unreadable or ill-formed input, which fails the calling test.
nlohmann::json read_json(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

framework::CapabilityGrant product_grant() {
  auto grant = framework::resolve_capability(read_json(QORVEX_CONFIG_DIR "/capabilities/main.json"));
  EXPECT_TRUE(grant) << grant.error();
  return grant.value_or(framework::CapabilityGrant{});
}

TEST(CapabilityGrant, ResolvesToTheAllowedCommandsOfEachGroup) {
  const auto grant = product_grant();
  std::map<std::string, int> per_group;
  for (const auto& command : grant.allowed_commands) {
    ASSERT_TRUE(command.starts_with("plugin:")) << command;
    // Counts commands per group, the group being the text between the 7-character "plugin:" and
    // "|". For example, "plugin:window|set_title" counts under "window".
    per_group[command.substr(7, command.find('|') - 7)]++;
  }
  EXPECT_EQ(per_group, (std::map<std::string, int>{{"app", 7}, {"event", 4}, {"image", 5}, {"menu", 22},
                                                    {"opener", 2}, {"page", 3}, {"path", 8}, {"resources", 1}, {"tray", 11},
                                                    {"webview", 4}, {"window", 27}}));
  EXPECT_EQ(grant.windows, std::vector<std::string>{"main"});
  EXPECT_TRUE(grant.app_origin_only);
  EXPECT_EQ(grant.opener_url_scope, (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));
}

// A command is allowed only when it is in the grant exactly as written (case matters), the window
// is "main", and the call comes from the app's own origin. Every refusal carries the same "not
// allowed by ACL" message.
TEST(CapabilityGrant, AllowsOnlyGrantedCommandsFromTheMainWindowsOwnContent) {
  const auto grant = product_grant();
  struct Case {
    std::string_view command;
    std::string_view window = "main";
    bool from_app_origin = true;
    bool allowed;
  };
  const Case cases[] = {
      {"plugin:window|set_title", "main", true, true},
      {"plugin:event|listen", "main", true, true},
      {"plugin:event|unlisten", "main", true, true},
      {"plugin:opener|open_url", "main", true, true},
      {"plugin:opener|reveal_item_in_dir", "main", true, true},
      {"plugin:window|internal_toggle_maximize", "main", true, true},
      {"plugin:window|is_maximized", "main", true, true},
      {"plugin:window|set_size", "main", true, false},
      {"plugin:window|set_focus", "main", true, false},
      {"plugin:window|close", "main", true, false},
      {"plugin:opener|open_path", "main", true, false},
      {"plugin:fs|read_text_file", "main", true, false},
      {"plugin:fs|write_file", "main", true, false},
      {"plugin:dialog|open", "main", true, false},
      {"plugin:dialog|message", "main", true, false},
      {"plugin:window|SET_TITLE", "main", true, false},
      {"plugin:window|set_title", "other", true, false},
      {"plugin:window|set_title", "main", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " from " + std::string(c.window));
    const auto checked = framework::check_command(grant, c.command, c.window, c.from_app_origin);
    EXPECT_EQ(checked.has_value(), c.allowed);
    // The message is checked only for refusals actually returned; a wrongly allowed case is
    // already reported by the line above.
    if (!c.allowed && !checked) {
      EXPECT_EQ(checked.error(), "Command " + std::string(c.command) + " not allowed by ACL");
    }
  }
}

// Only names starting with lowercase "plugin:" count; a bare "plugin" or a capital P does not.
TEST(CapabilityGrant, OnlyPluginNamesAreFrameworkCommands) {
  for (const auto* name : {"plugin:window|set_title", "plugin:fs|read_file"}) {
    EXPECT_TRUE(framework::is_framework_command(name)) << name;
  }
  for (const auto* name : {"read_file_content", "rebuild_native_menu", "open_file_dialog", "plugin", "Plugin:x|y"}) {
    EXPECT_FALSE(framework::is_framework_command(name)) << name;
  }
}

TEST(CapabilityGrant, OpenerScopeTakesOnlyOrdinaryLinks) {
  const auto grant = product_grant();
  const std::pair<std::string_view, bool> cases[] = {
      {"https://example.com/a?b#c", true}, {"http://localhost:8080/", true}, {"mailto:someone@example.com", true},
      {"tel:+4912345", true},              {"file:///etc/passwd", false},    {"javascript:alert(1)", false},
      {"ftp://example.com/", false},        {"https:/x", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(framework::url_in_opener_scope(grant, url), allowed) << url;
}

// One unknown permission fails the whole document with an error naming it. A document whose
// "windows" is a string is rejected too.
TEST(CapabilityGrant, RejectsUnknownPermissionsAndIllFormedDocuments) {
  auto document = read_json(QORVEX_CONFIG_DIR "/capabilities/main.json");
  document["permissions"].push_back("fs:allow-everything");
  const auto unknown = framework::resolve_capability(document);
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error(), "unknown permission fs:allow-everything");

  EXPECT_FALSE(framework::resolve_capability(nlohmann::json{{"identifier", "x"}, {"windows", "main"}}));
}

}  // namespace
