// Name matching of the command handler.

#include "command_harness.hpp"
#include "file_fixtures.hpp"

namespace host::testing {
namespace {

using nlohmann::json;

// dispatch_command returns false for any name that is not exactly a command's. The cases are a
// different letter case, surrounding spaces, a shorter or longer name, a trailing character, an
// empty name and a plugin-style name. The call is left untouched, with its command name unchanged
// and its responder not answered.
TEST(Dispatch, LeavesNamesThatAreNotExactMatchesToTheFramework) {
  for (const std::string name :
       {"Rebuild_native_menu", "rebuild_native_menu ", " rebuild_native_menu", "rebuild_native_men",
        "rebuild_native_menus", "", "plugin:dialog|open", "read_settings_"}) {
    SCOPED_TRACE(name);
    PendingCall pending(name, json::object());
    EXPECT_FALSE(dispatch_command(pending.call()));
    EXPECT_EQ(pending.call().command, name);
    EXPECT_FALSE(pending.call().responder.answered());
  }
}

// The cases are an empty object, an object with an unexpected key and an empty bytes payload. Each
// must be answered ok with the JSON text null.
TEST(Dispatch, RebuildNativeMenuAnswersNullWhateverItIsSent) {
  for (framework::InvokeBody body : {framework::InvokeBody{json::object()},
                                     framework::InvokeBody{json{{"menu", 1}}},
                                     framework::InvokeBody{std::vector<std::byte>{}}}) {
    auto answer = dispatch("rebuild_native_menu", body);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->json, "null");
  }
}

// Once dispatch_command accepts the call, the responder left in the caller's Invoke reports
// answered. The only answer arrives through the spawned task, which wait() then receives.
TEST(Dispatch, TakesTheCallOutOfTheCallersHands) {
  PendingCall pending("rebuild_native_menu", json::object());
  ASSERT_TRUE(dispatch_command(pending.call()));
  EXPECT_TRUE(pending.call().responder.answered());  // moved into the task
  EXPECT_EQ(pending.wait().json, "null");
}

struct ArgumentCase {
  std::string command;
  json args;
  std::string error;
};

TEST(Dispatch, RefusesMissingAndIllTypedArgumentsOfTheDocumentCommands) {
  // Arguments are read in declared order, and the first one that fails is named:
  // write_file_content with only a path fails on content. Key names are case-sensitive ("Path" is
  // not "path"). A list element of the wrong kind is reported by its own type, but under the
  // list's key.
  const std::vector<ArgumentCase> cases = {
      {"read_file_content", json::object(),
       "invalid args `path` for command `read_file_content`: command read_file_content missing required key path"},
      {"read_file_content", {{"path", 5}},
       "invalid args `path` for command `read_file_content`: invalid type: integer `5`, expected a string"},
      {"read_file_content", {{"path", nullptr}},
       "invalid args `path` for command `read_file_content`: invalid type: null, expected a string"},
      {"read_file_content", {{"Path", "/tmp"}},
       "invalid args `path` for command `read_file_content`: command read_file_content missing required key path"},
      {"write_file_content", {{"path", "/nonexistent/x"}},
       "invalid args `content` for command `write_file_content`: command write_file_content missing required key content"},
      {"rename_file", json::object(),
       "invalid args `oldPath` for command `rename_file`: command rename_file missing required key oldPath"},
      {"rename_file", {{"oldPath", "/nonexistent/a"}, {"newPath", false}},
       "invalid args `newPath` for command `rename_file`: invalid type: boolean `false`, expected a string"},
      {"get_file_metadata", {{"path", json::array()}},
       "invalid args `path` for command `get_file_metadata`: invalid type: sequence, expected a string"},
      {"get_files_metadata", {{"paths", "/tmp"}},
       "invalid args `paths` for command `get_files_metadata`: invalid type: string \"/tmp\", expected a sequence"},
      {"get_files_metadata", {{"paths", {"/tmp", nullptr}}},
       "invalid args `paths` for command `get_files_metadata`: invalid type: null, expected a string"},
      {"read_directory", {{"path", "/tmp"}},
       "invalid args `recursive` for command `read_directory`: command read_directory missing required key recursive"},
      {"read_directory", {{"path", "/tmp"}, {"recursive", "true"}},
       "invalid args `recursive` for command `read_directory`: invalid type: string \"true\", expected a boolean"},
      {"read_directory", {{"path", "/tmp"}, {"recursive", 1}},
       "invalid args `recursive` for command `read_directory`: invalid type: integer `1`, expected a boolean"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + " " + c.args.dump());
    auto answer = dispatch(c.command, c.args);
    // Every row uses a real command name, so an unmatched name is a failure here rather than a
    // refusal.
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->error(), c.error);
  }
}

TEST(Dispatch, ARefusedArgumentStopsTheCommandBeforeItTouchesAFile) {
  TempDir dir;
  write_bytes(dir / "old.txt", "kept");
  // The second key is missing: the first one was readable, but nothing moves.
  auto answer = dispatch("rename_file", json{{"oldPath", dir.str("old.txt")}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->error(),
            "invalid args `newPath` for command `rename_file`: command rename_file missing required key newPath");
  EXPECT_EQ(read_bytes(dir / "old.txt"), "kept");

  ::testing::internal::CaptureStdout();
  // The content is an integer, so the argument is refused.
  auto write = dispatch("write_file_content", json{{"path", dir.str("old.txt")}, {"content", 1}});
  // No progress line is printed, which shows the refusal comes before the command body prints
  // "Request to write file".
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  ASSERT_TRUE(write);
  EXPECT_FALSE(write->ok);
  EXPECT_EQ(read_bytes(dir / "old.txt"), "kept");
}

TEST(Dispatch, ExtraKeysAreIgnored) {
  TempDir dir;
  // The "encoding" key is ignored, and the text is written exactly as given.
  auto written = dispatch("write_file_content",
                          json{{"path", dir.str("a.txt")}, {"content", "text"}, {"encoding", "utf-16"}});
  ASSERT_TRUE(written);
  EXPECT_TRUE(written->ok) << written->json;
  EXPECT_EQ(read_bytes(dir / "a.txt"), "text");
}

}  // namespace
}  // namespace host::testing
