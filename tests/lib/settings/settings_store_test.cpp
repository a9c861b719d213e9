// The settings file through the commands: where it lies, how it is read
// (every fault with its exact message and place), and how it is written.

#include <sys/stat.h>

#include "lib/settings/settings_store.hpp"
#include "settings_store_fixture.hpp"

namespace host::testing {
namespace {

using nlohmann::json;

constexpr std::string_view kSixRequired = R"({
"theme": "dark",
"fontFamily": "Consolas",
"fontSize": 14,
"wordWrap": false,
"recentFiles": [],
"lastSession": []
})";

// The six required keys alone, with what a file yields for the ten others.
constexpr std::string_view kSixRequiredAnswer =
    R"({"theme":"dark","fontFamily":"Consolas","fontSize":14,"wordWrap":false,"recentFiles":[],)"
    R"("lastSession":[],"autosave":"","autosaveDelay":2000,"showMinimap":false,"editorTheme":"vs-dark",)"
    R"("keybindings":{},"sortJsonKeys":false,"openedFolder":null,"sidebarWidth":250,"sidebarCollapsed":false,)"
    R"("activeTabPath":null})";

TEST_F(SettingsStoreTest, WithoutAFileReadsAnswerTheDefaultsAndCreateNothing) {
  auto settings = call("read_settings");
  ASSERT_TRUE(settings.ok) << settings.error();
  EXPECT_EQ(settings.json, kDefaultAnswer);
  // read_settings ignores its arguments, so even ill-typed ones answer the defaults.
  EXPECT_EQ(call("read_settings", {{"settings", 5}, {"x", {1, 2}}}).json, kDefaultAnswer);  // not looked at
  EXPECT_EQ(call("get_recent_files").json, "[]");
  EXPECT_EQ(call("get_last_session").json, "[]");
  // Reading creates neither the file nor its folder.
  EXPECT_FALSE(std::filesystem::exists(folder()));
}

TEST_F(SettingsStoreTest, FirstWriteCreatesTheFolderAndTheEighteenLineFile) {
  // The folder does not exist yet; the write creates it and then the file.
  auto written = call("write_settings", {{"settings", json::parse(kDefaultAnswer)}});
  ASSERT_TRUE(written.ok) << written.error();
  // A successful write answers JSON null.
  EXPECT_EQ(written.json, "null");
  EXPECT_EQ(stored_text(), kDefaultFile);
  EXPECT_EQ(call("read_settings").json, kDefaultAnswer);
}

struct ReadCase {
  std::string name;
  std::string file;
  std::string answer;  // the compact record, or the exact error
  // False by default, so rows that expect an error can leave it out.
  bool ok = false;
};

// Object elements in lastSession may list their keys in any order and carry extra keys. A
// three-value array element is filled out with defaults, while a two-value one is refused.
TEST_F(SettingsStoreTest, ReadsTheStoredRecordByItsStrictRules) {
  // Every parse error ends with the place it was found. For the nesting row, {"x": fills columns 1
  // to 5, so column 132 is the 127th '['. For the missing-key rows, the place is where the object
  // closes.
  const std::string parse = "Failed to parse settings: ";
  // A file may hold the record as an object or as a six-value array. Unknown keys are dropped, but
  // enableColumnSelection is kept when present. Repeated top-level keys are refused, while a
  // repeated key binding keeps its last value. 4294967295 passes as a u32 and 4294967296 does not.
  const std::vector<ReadCase> cases = {
      {"six required keys", std::string(kSixRequired), std::string(kSixRequiredAnswer), true},
      {"array of six", R"(["dark","Consolas",14,false,[],[]])", std::string(kSixRequiredAnswer), true},
      {"every key, any order, unknown keys dropped",
       R"({"activeTabPath":"/a","sidebarCollapsed":true,"sidebarWidth":4294967295,"openedFolder":null,)"
       R"("sortJsonKeys":true,"keybindings":{"save":"Ctrl+S","save":"Ctrl+Alt+S"},"editorTheme":"hc",)"
       R"("enableColumnSelection":true,"other":{"deep":[1,-2.5e3,"x\ud800",null,{}]},)"
       R"("showMinimap":true,"autosaveDelay":0,"autosave":"afterDelay",)"
       R"("lastSession":[["/a",1,2],{"scroll_left":3,"path":"/b","cursor_column":4,"cursor_line":5,"x":0}],)"
       "\"recentFiles\":[\"C:\\\\a\\\\b.txt\",\"/\\u00e9\\n\"],\"wordWrap\":true,\"fontSize\":0,"
       R"("fontFamily":"","theme":""} )"
       "\r\n\t",
       R"({"theme":"","fontFamily":"","fontSize":0,"wordWrap":true,"recentFiles":["C:\\a\\b.txt","/é\n"],)"
       R"("lastSession":[{"path":"/a","cursor_line":1,"cursor_column":2,"scroll_top":0.0,"scroll_left":0.0,)"
       R"("is_untitled":false},{"path":"/b","cursor_line":5,"cursor_column":4,"scroll_top":0.0,)"
       R"("scroll_left":3.0,"is_untitled":false}],"autosave":"afterDelay","autosaveDelay":0,)"
       R"("showMinimap":true,"editorTheme":"hc","keybindings":{"save":"Ctrl+Alt+S"},"sortJsonKeys":true,)"
       R"("openedFolder":null,"sidebarWidth":4294967295,"sidebarCollapsed":true,"activeTabPath":"/a",)"
       R"("enableColumnSelection":true})",
       true},
      {"empty file", "", parse + "EOF while parsing a value at line 1 column 0"},
      {"empty object", "{}\n", parse + "missing field `theme` at line 1 column 2"},
      {"byte-order mark", "\xEF\xBB\xBF" + std::string(kSixRequired), parse + "expected value at line 1 column 1"},
      {"not UTF-8", "{\"theme\": \"\xFF\"}", "Failed to read settings: stream did not contain valid UTF-8"},
      {"first missing key in order", "{\n\"theme\": \"dark\",\n\"fontFamily\": \"Consolas\",\n\"wordWrap\": false,\n"
                                     "\"recentFiles\": []\n}",
       parse + "missing field `fontSize` at line 6 column 1"},
      {"repeated key with a default", "{\n\"autosave\": \"off\",\n\"autosave\": \"on\"\n}",
       parse + "duplicate field `autosave` at line 3 column 10"},
      {"null for a required string", R"({"theme": null})", parse + "invalid type: null, expected a string at line 1 column 14"},
      {"null for a defaulted integer", "{\n\"theme\": \"dark\",\n\"autosaveDelay\": null\n}",
       parse + "invalid type: null, expected u32 at line 3 column 21"},
      {"integer written with a fraction", R"({"fontSize": 14.0})",
       parse + "invalid type: floating point `14.0`, expected u32 at line 1 column 17"},
      {"negative integer", R"({"fontSize": -1})", parse + "invalid value: integer `-1`, expected u32 at line 1 column 15"},
      {"integer past 32 bits", R"({"fontSize": 4294967296})",
       parse + "invalid value: integer `4294967296`, expected u32 at line 1 column 23"},
      {"array of five", R"(["dark","Consolas",14,false,[]])",
       parse + "invalid length 5, expected struct AppSettings with 16 elements at line 1 column 31"},
      {"array of seventeen",
       R"(["dark","Consolas",14,false,[],[],"off",2000,false,"vs-dark",{},false,null,250,false,null,1])",
       parse + "trailing characters at line 1 column 91"},
      {"a string for the record", R"("dark")", parse + "invalid type: string \"dark\", expected struct AppSettings at line 1 column 6"},
      {"text after the record", std::string(kSixRequired) + "\nx", parse + "trailing characters at line 9 column 1"},
      {"unterminated object", "{", parse + "EOF while parsing an object at line 1 column 1"},
      {"missing comma", R"({"theme": "dark" "x": 1})", parse + "expected `,` or `}` at line 1 column 18"},
      {"null for an optional string is fine, a number is not", R"({"openedFolder": 5})",
       parse + "invalid type: integer `5`, expected a string at line 1 column 18"},
      {"key bindings as an array", R"({"keybindings": []})", parse + "invalid type: sequence, expected a map at line 1 column 16"},
      {"key binding that is not a string", R"({"keybindings": {"save": 1}})",
       parse + "invalid type: integer `1`, expected a string at line 1 column 26"},
      {"session element without cursor_line", R"({"lastSession": [{"path": "a", "cursor_column": 1}]})",
       parse + "missing field `cursor_line` at line 1 column 50"},
      {"session element as a short array", R"({"lastSession": [["a", 1]]})",
       parse + "invalid length 2, expected struct SessionFile with 6 elements at line 1 column 25"},
      {"raw line break in a string", "{\"theme\": \"a\nb\"}",
       parse + "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {"unknown escape", R"({"theme":"\x"})", parse + "invalid escape at line 1 column 12"},
      {"unpaired surrogate", R"({"theme":"\udc00"})", parse + "lone leading surrogate in hex escape at line 1 column 16"},
      {"number beyond a double", R"({"fontSize":1e400})", parse + "number out of range at line 1 column 17"},
      {"nesting without end in an unknown key", "{\"x\":" + std::string(200, '['),
       parse + "recursion limit exceeded at line 1 column 132"},
      {"session element as a string", R"({"lastSession": ["a"]})",
       parse + "invalid type: string \"a\", expected struct SessionFile at line 1 column 20"},
      {"column selection stored off",
       R"({"enableColumnSelection":false,"theme":"dark","fontFamily":"Consolas","fontSize":14,"wordWrap":false,)"
       R"("recentFiles":[],"lastSession":[]})",
       std::string(kSixRequiredAnswer.substr(0, kSixRequiredAnswer.size() - 1)) + R"(,"enableColumnSelection":false})",
       true},
      {"column selection as null", R"({"enableColumnSelection": null})",
       parse + "invalid type: null, expected a boolean at line 1 column 30"},
      {"column selection as a string", R"({"enableColumnSelection": "yes"})",
       parse + "invalid type: string \"yes\", expected a boolean at line 1 column 31"},
      {"column selection twice", "{\"enableColumnSelection\": true,\n\"enableColumnSelection\": true}",
       parse + "duplicate field `enableColumnSelection` at line 2 column 23"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row writes its own file, so no row sees what an earlier one stored.
    store_text(c.file);
    auto answer = call("read_settings");
    EXPECT_EQ(answer.ok, c.ok);
    // ok picks which side to compare: the compact answer on success, the exact error text
    // otherwise.
    EXPECT_EQ(c.ok ? answer.json : answer.error(), c.answer);
    EXPECT_EQ(stored_text(), c.file);  // reading never changes the file
  }
}

TEST_F(SettingsStoreTest, ReportsWhyTheFileCannotBeReadOrItsFolderResolved) {
  // A directory sits at the file's path, so reading and writing both report EISDIR, os error 21.
  std::filesystem::create_directories(file());  // a folder where the file belongs
  EXPECT_EQ(call("read_settings").error(), "Failed to read settings: Is a directory (os error 21)");
  EXPECT_EQ(call("write_settings", {{"settings", json::parse(kDefaultAnswer)}}).error(),
            "Failed to write settings: Is a directory (os error 21)");

  const char* home = std::getenv("HOME");
  // The value is copied because the pointer from getenv need not stay valid once the environment
  // is changed.
  const std::string saved_home = home != nullptr ? home : "";
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  // With neither variable set, the config folder cannot be resolved, and each reading command
  // reports that.
  for (const char* command : {"read_settings", "get_recent_files", "get_last_session"}) {
    EXPECT_EQ(call(command).error(), "Failed to get config directory: unknown path") << command;
  }
  EXPECT_EQ(call("add_recent_file", {{"path", "/a"}}).error(), "Failed to get config directory: unknown path");
  // HOME is put back only if it was set before the test.
  if (home != nullptr) ::setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(SettingsStoreTest, ReportsAFolderThatCannotBeCreated) {
  std::filesystem::create_directories(root_);
  // A regular file sits where the folder belongs, so creating the folder fails with ENOTDIR, os
  // error 20.
  std::ofstream(folder()) << "a file in the way";
  EXPECT_EQ(call("write_settings", {{"settings", json::parse(kDefaultAnswer)}}).error(),
            "Failed to create config directory: Not a directory (os error 20)");
  // The file in the way is left untouched.
  EXPECT_EQ(read_bytes(folder()), "a file in the way");
}

TEST_F(SettingsStoreTest, WritesStringsNumbersAndSessionsInTheFileLayout) {
  json settings = json::parse(kDefaultAnswer);
  settings["theme"] = "q\"b\\s/\x01\x1f\b\f\n\r\t\x7f é";
  settings["recentFiles"] = {"C:\\Users\\a.txt"};
  settings["keybindings"] = {{"save", "Ctrl+S"}};
  settings["openedFolder"] = "/home/u";
  settings["enableColumnSelection"] = true;
  ASSERT_TRUE(call("write_settings", {{"settings", settings}}).ok);
  // recentFiles and the session are the store's own: kept from the (missing) file.
  ASSERT_TRUE(call("add_recent_file", {{"path", "C:\\Users\\a.txt"}}).ok);
  ASSERT_TRUE(call("save_session", {{"session", {{{"path", "/a"}, {"cursor_line", 3}, {"cursor_column", 4},
                                                  {"scroll_top", 12}, {"scroll_left", 0.25}}}},
                                    {"activeTabPath", "/a"}})
                  .ok);
  // The layout uses a two-space indent and a fixed key order with enableColumnSelection last. The
  // integer scroll_top of 12 is written as 12.0.
  EXPECT_EQ(stored_text(), R"({
  "theme": "q\"b\\s/\u0001\u001f\b\f\n\r\t)" "\x7f" R"( é",
  "fontFamily": "Consolas",
  "fontSize": 14,
  "wordWrap": false,
  "recentFiles": [
    "C:\\Users\\a.txt"
  ],
  "lastSession": [
    {
      "path": "/a",
      "cursor_line": 3,
      "cursor_column": 4,
      "scroll_top": 12.0,
      "scroll_left": 0.25,
      "is_untitled": false
    }
  ],
  "autosave": "off",
  "autosaveDelay": 2000,
  "showMinimap": false,
  "editorTheme": "vs-dark",
  "keybindings": {
    "save": "Ctrl+S"
  },
  "sortJsonKeys": false,
  "openedFolder": "/home/u",
  "sidebarWidth": 250,
  "sidebarCollapsed": false,
  "activeTabPath": "/a",
  "enableColumnSelection": true
})");
  // Reading back gives the same theme string, so the escapes round-trip.
  auto answer = call("read_settings").value();
  EXPECT_EQ(answer["enableColumnSelection"], true);
  EXPECT_EQ(answer["theme"], settings["theme"]);
}

struct ColumnSelectionCase {
  std::string name;
  std::optional<bool> choice;  // what the page sends; nullopt: the key is left out
  std::string last_lines;      // how the file ends
};

TEST_F(SettingsStoreTest, KeepsTheColumnSelectionChoiceOnlyOnceThePageHasMadeOne) {
  const std::vector<ColumnSelectionCase> cases = {
      {"never set", std::nullopt, "  \"activeTabPath\": null\n}"},
      {"turned on", true, "  \"activeTabPath\": null,\n  \"enableColumnSelection\": true\n}"},
      {"turned off", false, "  \"activeTabPath\": null,\n  \"enableColumnSelection\": false\n}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json settings = json::parse(kDefaultAnswer);
    // With no choice, the key is left out of the page's record entirely.
    if (c.choice) settings["enableColumnSelection"] = *c.choice;
    ASSERT_TRUE(call("write_settings", {{"settings", settings}}).ok);
    const auto text = stored_text();
    EXPECT_TRUE(text.ends_with(c.last_lines)) << text;
    if (!c.choice) {
      // Without a choice the file is exactly the default file, so the key is not written as null
      // or false.
      EXPECT_EQ(text, kDefaultFile);
    }

    // The store's own read-modify-write commands keep the choice as it is.
    ASSERT_TRUE(call("add_recent_file", {{"path", "/a"}}).ok);
    ASSERT_TRUE(call("save_session", {{"session", json::array()}, {"activeTabPath", nullptr}}).ok);
    EXPECT_TRUE(stored_text().ends_with(c.last_lines)) << stored_text();
    auto answer = call("read_settings").value();
    EXPECT_EQ(answer.contains("enableColumnSelection"), c.choice.has_value());
    // value() with a null default answers null when the key is absent, so one comparison covers
    // all three rows.
    EXPECT_EQ(answer.value("enableColumnSelection", json()), c.choice ? json(*c.choice) : json());
  }
}

TEST_F(SettingsStoreTest, ARecordWithoutAutosaveKeepsTheEmptyStringAndUnknownKeysGoAtTheNextWrite) {
  // The record has no autosave key and carries an unknown key, "mine".
  store_text(R"({"theme":"dark","fontFamily":"Consolas","fontSize":14,"wordWrap":false,"recentFiles":[],)"
             R"("lastSession":[],"mine":[1,2]})");
  ASSERT_TRUE(call("add_recent_file", {{"path", "/a"}}).ok);
  const auto text = stored_text();
  // The missing autosave is written as an empty string, not the "off" found in the default file.
  EXPECT_NE(text.find("\n  \"autosave\": \"\",\n"), std::string::npos) << text;
  // The unknown key is dropped when the store rewrites the file.
  EXPECT_EQ(text.find("mine"), std::string::npos) << text;
}

}  // namespace
}  // namespace host::testing

namespace host::testing {
namespace {

using nlohmann::json;

// The defaults with only the theme changed, so a write that took effect would show.
json light_settings() {
  json settings = json::parse(kDefaultAnswer);
  settings["theme"] = "light";
  return settings;
}

TEST_F(SettingsStoreTest, AFullDiskRefusesTheWriteAndKeepsTheStoredSettings) {
  // A small disk at the settings folder; the test is skipped unless it was mounted.
  SmallDisk disk(folder(), "size=64k,nr_inodes=64");
  SKIP_UNLESS_MOUNTED(disk);
  store_text(kDefaultFile);
  // Fills the remaining space, so the next write has no room.
  disk.fill_blocks("filler");
  EXPECT_EQ(call("write_settings", {{"settings", light_settings()}}).error(),
            "Failed to write settings: No space left on device (os error 28)");
  EXPECT_EQ(call("add_recent_file", {{"path", "/a"}}).error(),
            "Failed to write settings: No space left on device (os error 28)");
  // Both failed writes leave the stored file as it was, and it stays readable.
  EXPECT_EQ(stored_text(), kDefaultFile);
  EXPECT_EQ(call("read_settings").json, kDefaultAnswer);
}

TEST_F(SettingsStoreTest, TheFileIsNeverChangedInPlace) {
  // The user may write the file but not add to its folder: no safe way to
  // replace it, so nothing is written.
  store_text(kDefaultFile);
  // The file itself is writable by everyone, so a refusal can only come from the way the store
  // writes.
  std::filesystem::permissions(file(), std::filesystem::perms::all);
  // Calls write_settings directly in a child run as kUnprivileged, which passes back "written" or
  // the error text.
  const auto error = run_in_child(kUnprivileged, [] {
    auto written = write_settings(ConfigFolderApp{}, default_app_settings());
    return written ? std::string("written") : written.error();
  });
  EXPECT_EQ(error, "Failed to write settings: Permission denied (os error 13)");
  EXPECT_EQ(stored_text(), kDefaultFile);
}

TEST_F(SettingsStoreTest, AFileOverTheSizeLimitIsNotReadAndTheNextWriteSetsItAside) {
  std::filesystem::create_directories(folder());
  // A sparse file of 5 << 20 bytes (5 MiB), reported as 5.0 MB against the 4 MB limit.
  make_sparse_file(file(), 5 << 20);
  const std::string error = "Failed to read settings: File too large (5.0 MB). Maximum supported size is 4 MB";
  EXPECT_EQ(call("read_settings").error(), error);
  EXPECT_EQ(call("get_recent_files").error(), error);
  EXPECT_EQ(call("add_recent_file", {{"path", "/a"}}).error(), error);
  // The refusing commands leave the oversized file as it was.
  EXPECT_EQ(std::filesystem::file_size(file()), 5u << 20);

  // write_settings still succeeds and sets the oversized file aside as settings.json.bak at its
  // full size.
  ASSERT_TRUE(call("write_settings", {{"settings", light_settings()}}).ok);
  EXPECT_EQ(std::filesystem::file_size(folder() / "settings.json.bak"), 5u << 20);
  EXPECT_EQ(call("read_settings").value()["theme"], "light");
}

TEST_F(SettingsStoreTest, ARecordTooLargeToBeReadBackIsNotWritten) {
  json settings = json::parse(kDefaultAnswer);
  // A 5 MiB key binding makes the text to be written exceed what a read accepts, so the write is
  // refused before any file appears.
  settings["keybindings"] = {{"editor.action", std::string(5 << 20, 'k')}};
  EXPECT_EQ(call("write_settings", {{"settings", settings}}).error(),
            "Failed to write settings: File too large (5.0 MB). Maximum supported size is 4 MB");
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(SettingsStoreTest, ANamedPipeInPlaceOfTheFileHoldsUpNoCommand) {
  std::filesystem::create_directories(folder());
  // A named pipe is placed where the file belongs.
  ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
  // Reading finds no data and answers the same error as an empty file, instead of waiting for a
  // writer.
  EXPECT_EQ(call("read_settings").error(), "Failed to parse settings: EOF while parsing a value at line 1 column 0");
  EXPECT_EQ(call("write_settings", {{"settings", light_settings()}}).error(),
            "Failed to write settings: the path names a named pipe, not a regular file");
  EXPECT_TRUE(std::filesystem::is_fifo(file()));
}

}  // namespace
}  // namespace host::testing
