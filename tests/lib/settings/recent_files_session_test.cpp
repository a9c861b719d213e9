// Recent files and the last session through the commands, the arguments the
// store refuses, and what survives damaged files and overlapping writers.

#include <functional>
#include <set>

#include "settings_store_fixture.hpp"

namespace host::testing {
namespace {

using nlohmann::json;

// The built-in defaults with other recent files, as compact file text.
std::string record_with_recent(const std::vector<std::string>& recent) {
  json record = json::parse(kDefaultAnswer);
  record["recentFiles"] = recent;
  // dump() with no indent gives one line, unlike the indented layout the store writes, so
  // comparing stored_text() later shows whether a command rewrote the file.
  return record.dump();
}

// Joins the prefix and each index from 0 to count-1: numbered("/p", 3) gives "/p0", "/p1", "/p2".
// A count of zero or less gives an empty list.
std::vector<std::string> numbered(std::string_view prefix, int count) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) paths.push_back(std::string(prefix) + std::to_string(i));
  return paths;
}

// One row of the table: the list stored before the call, the path passed to add_recent_file, and
// the list get_recent_files must answer afterwards.
struct RecentCase {
  std::string name;
  std::vector<std::string> before;
  std::string added;
  std::vector<std::string> after;
};

TEST_F(SettingsStoreTest, AddRecentFilePutsThePathFirstOnceAndKeepsTen) {
  const auto ten = numbered("/p", 10);
  // Puts the first keep entries of ten after front. For example, ten_then({"/K"}, 9) gives "/K",
  // "/p0" … "/p8", which is ten entries with "/p9" pushed off the end.
  auto ten_then = [&](std::vector<std::string> front, int keep) {
    front.insert(front.end(), ten.begin(), ten.begin() + keep);
    return front;
  };
  std::vector<std::string> twelve_with_two_a = numbered("/q", 10);
  // Positions count after the first insert. "A" lands at index 1, then at index 7 just before
  // "/q6", giving twelve entries with two copies of "A".
  twelve_with_two_a.insert(twelve_with_two_a.begin() + 1, "A");
  twelve_with_two_a.insert(twelve_with_two_a.begin() + 7, "A");
  std::vector<std::string> a_then_nine = {"A"};
  a_then_nine.insert(a_then_nine.end(), twelve_with_two_a.begin(), twelve_with_two_a.end());
  // The expected list is built by the rule itself: drop every "A", put one "A" first, then keep
  // ten. Traced, that is "A", "/q0" … "/q8".
  std::erase(a_then_nine, "A");
  a_then_nine.insert(a_then_nine.begin(), "A");
  a_then_nine.resize(10);

  // A path already present is moved, never added twice. So "/p9" on a full list keeps the count at
  // ten, while a new path pushes the last entry out.
  const std::vector<RecentCase> cases = {
      {"empty list", {}, "A", {"A"}},
      {"moves an entry to the front", {"A", "B", "C"}, "B", {"B", "A", "C"}},
      {"already first", {"A", "B"}, "A", {"A", "B"}},
      {"new path on a full list", ten, "/K", ten_then({"/K"}, 9)},
      {"the tenth entry of a full list", ten, "/p9", ten_then({"/p9"}, 9)},
      {"every copy removed, then cut to ten", twelve_with_two_a, "A", a_then_nine},
      {"compared exactly, case included", {"C:\\Dir\\File.txt"}, "c:\\Dir\\file.txt",
       {"c:\\Dir\\file.txt", "C:\\Dir\\File.txt"}},
      {"an empty path like any other", {"A"}, "", {"", "A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from its own compact file, so no row depends on what an earlier one left.
    store_text(record_with_recent(c.before));
    auto added = call("add_recent_file", {{"path", c.added}});
    ASSERT_TRUE(added.ok) << added.error();
    // A successful add answers JSON null, not the new list.
    EXPECT_EQ(added.json, "null");
    EXPECT_EQ(call("get_recent_files").value(), json(c.after));
  }
}

TEST_F(SettingsStoreTest, AddRecentFileRewritesTheFileEvenWhenNothingChanges) {
  store_text(record_with_recent({"A"}));  // compact, as no write of the store leaves it
  ASSERT_TRUE(call("add_recent_file", {{"path", "A"}}).ok);
  std::string expected(kDefaultFile);
  // 17 is the length of "recentFiles": [] in the store's layout. The replacement puts the entry on
  // its own line at four spaces, so the expected text is the defaults exactly as the store writes
  // them.
  expected.replace(expected.find("\"recentFiles\": []"), 17, "\"recentFiles\": [\n    \"A\"\n  ]");
  EXPECT_EQ(stored_text(), expected);
}

TEST_F(SettingsStoreTest, WithoutAFileTheFirstAddCreatesItWithTheDefaults) {
  ASSERT_TRUE(call("add_recent_file", {{"path", "/a.txt"}}).ok);
  std::string expected(kDefaultFile);
  // Same splice as above. With no file, the store starts from the built-in defaults and writes the
  // single path into them.
  expected.replace(expected.find("\"recentFiles\": []"), 17, "\"recentFiles\": [\n    \"/a.txt\"\n  ]");
  EXPECT_EQ(stored_text(), expected);
}

TEST_F(SettingsStoreTest, ALongListFromTheFirstWriteIsAnsweredWholeAndCutByTheNextAdd) {
  json settings = json::parse(kDefaultAnswer);
  settings["recentFiles"] = numbered("/p", 12);
  // With no file yet, write_settings stores the twelve sent paths uncut. Only add_recent_file
  // applies the limit of ten.
  ASSERT_TRUE(call("write_settings", {{"settings", settings}}).ok);
  EXPECT_EQ(call("get_recent_files").value(), json(numbered("/p", 12)));
  // "/p0" is already first, so only the cut to ten changes the list, leaving "/p0" … "/p9".
  ASSERT_TRUE(call("add_recent_file", {{"path", "/p0"}}).ok);
  EXPECT_EQ(call("get_recent_files").value(), json(numbered("/p", 10)));
}

TEST_F(SettingsStoreTest, SaveSessionStoresTheSessionAsSentWithItsDefaults) {
  // Two identical object elements and one six-value array element. Both forms are accepted, and
  // the duplicate is kept rather than merged.
  const json session = {
      {{"path", "/a"}, {"cursor_line", 1}, {"cursor_column", 2}},
      {{"path", "/a"}, {"cursor_line", 1}, {"cursor_column", 2}},
      {"Untitled-1", 0, 0, 1.5, 2, true},
  };
  ASSERT_TRUE(call("save_session", {{"session", session}, {"activeTabPath", "/a"}}).ok);
  // Fields missing from an object element are answered with their defaults. Scroll values come
  // back as floating point, 0.0 rather than 0.
  const std::string element = R"({"path":"/a","cursor_line":1,"cursor_column":2,"scroll_top":0.0,)"
                              R"("scroll_left":0.0,"is_untitled":false})";
  EXPECT_EQ(call("get_last_session").json,
            "[" + element + "," + element + R"(,{"path":"Untitled-1","cursor_line":0,"cursor_column":0,)"
                                            R"("scroll_top":1.5,"scroll_left":2.0,"is_untitled":true}])");
  // The file holds each element's fields at six spaces of indent, with the defaults written out
  // rather than left absent.
  EXPECT_NE(stored_text().find("\"scroll_top\": 0.0,\n      \"scroll_left\": 0.0,\n      \"is_untitled\": false"),
            std::string::npos);
  EXPECT_EQ(call("read_settings").value()["activeTabPath"], "/a");

  // Sending an empty session clears lastSession and stores a null activeTabPath. This holds
  // whether activeTabPath is left out or sent as null.
  for (const json& args : {json{{"session", json::array()}}, json{{"session", json::array()}, {"activeTabPath", nullptr}}}) {
    // A non-empty session and an active tab are stored first, so the clearing done by the next
    // call can be seen.
    ASSERT_TRUE(call("save_session", {{"session", session}, {"activeTabPath", "/a"}}).ok);
    ASSERT_TRUE(call("save_session", args).ok);
    auto settings = call("read_settings").value();
    EXPECT_EQ(settings["lastSession"], json::array()) << args;
    EXPECT_EQ(settings["activeTabPath"], nullptr) << args;
  }
}

// One refused call: the command, its arguments, and the exact error text it must answer.
struct RefusalCase {
  std::string command;
  json args;
  std::string error;
};

TEST_F(SettingsStoreTest, RefusesIllFormedArgumentsAndLeavesTheFileAlone) {
  // Each error is this frame, naming the argument and the command, followed by the message for
  // what was wrong inside it.
  const std::string settings_frame = "invalid args `settings` for command `write_settings`: ";
  const std::string session_frame = "invalid args `session` for command `save_session`: ";
  json fractional = json::parse(kDefaultAnswer);
  fractional["fontSize"] = 14.5;
  // Seventeen positional values, one more than the sixteen the array form of the record holds.
  json seventeen = {"dark", "Consolas", 14, false, json::array(), json::array(), "off", 2000, false,
                    "vs-dark", json::object(), false, nullptr, 250, false, nullptr, 1};
  // sidebarWidth has a default when absent, but an explicit null is still refused.
  json null_width = json::parse(kDefaultAnswer);
  null_width["sidebarWidth"] = nullptr;
  const std::vector<RefusalCase> cases = {
      {"write_settings", json::object(), settings_frame + "command write_settings missing required key settings"},
      {"write_settings", {{"settings", nullptr}}, settings_frame + "invalid type: null, expected struct AppSettings"},
      {"write_settings", {{"settings", "dark"}}, settings_frame + "invalid type: string \"dark\", expected struct AppSettings"},
      {"write_settings", {{"settings", json::object()}}, settings_frame + "missing field `theme`"},
      {"write_settings", {{"settings", fractional}}, settings_frame + "invalid type: floating point `14.5`, expected u32"},
      {"write_settings", {{"settings", null_width}}, settings_frame + "invalid type: null, expected u32"},
      {"write_settings", {{"settings", seventeen}}, settings_frame + "invalid length 17, expected fewer elements in array"},
      {"write_settings", {{"settings", {"dark", "Consolas", 14, false, json::array()}}},
       settings_frame + "invalid length 5, expected struct AppSettings with 16 elements"},
      {"save_session", json::object(), session_frame + "command save_session missing required key session"},
      {"save_session", {{"session", json::object()}}, session_frame + "invalid type: map, expected a sequence"},
      {"save_session", {{"session", {{{"path", "/a"}, {"cursor_column", 1}}}}}, session_frame + "missing field `cursor_line`"},
      {"save_session", {{"session", json::array({json::array({"/a", 1})})}},
       session_frame + "invalid length 2, expected struct SessionFile with 6 elements"},
      {"save_session", {{"session", {{"/a", 1, 2, 0, 0, false, 7}}}},
       session_frame + "invalid length 7, expected fewer elements in array"},
      {"save_session", {{"session", {{{"path", "/a"}, {"cursor_line", -1}, {"cursor_column", 1}}}}},
       session_frame + "invalid value: integer `-1`, expected u32"},
      {"save_session", {{"session", json::array()}, {"activeTabPath", 5}},
       "invalid args `activeTabPath` for command `save_session`: invalid type: integer `5`, expected a string"},
      {"add_recent_file", json::object(),
       "invalid args `path` for command `add_recent_file`: command add_recent_file missing required key path"},
      {"add_recent_file", {{"path", nullptr}},
       "invalid args `path` for command `add_recent_file`: invalid type: null, expected a string"},
  };
  // Every row starts from this file and must leave it byte for byte, so a refused call writes
  // nothing.
  const std::string before = record_with_recent({"A"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + " " + c.args.dump());
    store_text(before);
    auto answer = call(c.command, c.args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.error(), c.error);
    EXPECT_EQ(stored_text(), before);
  }
}

TEST_F(SettingsStoreTest, WriteSettingsKeepsTheListsTheStoreMaintains) {
  // The store's own commands fill recentFiles, lastSession and activeTabPath before the page
  // writes its stale copy.
  ASSERT_TRUE(call("add_recent_file", {{"path", "/recent"}}).ok);
  ASSERT_TRUE(call("save_session", {{"session", {{"/open", 1, 2}}}, {"activeTabPath", "/open"}}).ok);
  json page_copy = json::parse(kDefaultAnswer);  // read before the two changes above
  page_copy["fontSize"] = 20;
  // The page copy carries an empty recent list, an empty session and a null active tab. The store
  // keeps its stored values for these three and takes only fontSize from the page.
  ASSERT_TRUE(call("write_settings", {{"settings", page_copy}}).ok);
  auto stored = call("read_settings").value();
  EXPECT_EQ(stored["fontSize"], 20);
  EXPECT_EQ(stored["recentFiles"], json({"/recent"}));
  EXPECT_EQ(stored["lastSession"][0]["path"], "/open");
  EXPECT_EQ(stored["activeTabPath"], "/open");
}

TEST_F(SettingsStoreTest, ADamagedFileStopsTheListCommandsAndIsKeptWhenReplaced) {
  struct Damage {
    std::string text;
    std::string error;
  };
  // One file is cut off in the middle of a value and one is not UTF-8. Each must give the same
  // error from every command that reads it.
  const Damage damages[] = {
      {"{\"theme\": ", "Failed to parse settings: EOF while parsing a value at line 1 column 10"},
      {"\xFE\xFF", "Failed to read settings: stream did not contain valid UTF-8"},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.error);
    // Removed at the start of each round, so the check below sees only what this round did.
    std::filesystem::remove(folder() / "settings.json.bak");
    store_text(damage.text);
    EXPECT_EQ(call("get_recent_files").error(), damage.error);
    EXPECT_EQ(call("get_last_session").error(), damage.error);
    EXPECT_EQ(call("add_recent_file", {{"path", "/a"}}).error(), damage.error);
    EXPECT_EQ(call("save_session", {{"session", json::array()}}).error(), damage.error);
    // The failed commands neither change the damaged file nor set a copy of it aside.
    EXPECT_EQ(stored_text(), damage.text);
    EXPECT_FALSE(std::filesystem::exists(folder() / "settings.json.bak"));

    json settings = json::parse(kDefaultAnswer);
    settings["recentFiles"] = {"/from-page"};
    // write_settings still succeeds over a damaged file. The old bytes are kept as
    // settings.json.bak, and since there is no readable list to keep, the page's list is stored.
    ASSERT_TRUE(call("write_settings", {{"settings", settings}}).ok);
    EXPECT_EQ(read_bytes(folder() / "settings.json.bak"), damage.text);
    EXPECT_EQ(call("get_recent_files").value(), json({"/from-page"}));
  }
  // A readable file is replaced without a copy.
  std::filesystem::remove(folder() / "settings.json.bak");
  ASSERT_TRUE(call("write_settings", {{"settings", json::parse(kDefaultAnswer)}}).ok);
  EXPECT_FALSE(std::filesystem::exists(folder() / "settings.json.bak"));
}

TEST_F(SettingsStoreTest, OverlappingWritersKeepEveryChange) {
  // Eight of each of the three commands gives 24 calls in flight per round. Five rounds give
  // different interleavings a chance to show up.
  constexpr int kEach = 8;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Each round starts with no file, so the first writer of the round creates it.
    std::filesystem::remove(file());
    std::vector<std::unique_ptr<PendingCall>> calls;
    auto start = [&](std::string command, json args) {
      calls.push_back(std::make_unique<PendingCall>(std::move(command), std::move(args)));
      // Each call gets its own app object. dispatch_command must accept it, and the answer is
      // collected later by wait().
      calls.back()->call().app = std::make_shared<ConfigFolderApp>();
      ASSERT_TRUE(dispatch_command(calls.back()->call()));
    };
    for (int i = 0; i < kEach; ++i) {
      const std::string n = std::to_string(i);
      start("add_recent_file", {{"path", "/recent" + n}});
      start("save_session", {{"session", {{"/open" + n, i, i}}}, {"activeTabPath", "/open" + n}});
      json settings = json::parse(kDefaultAnswer);
      settings["fontSize"] = 10 + i;
      start("write_settings", {{"settings", settings}});
    }
    // All answers are awaited before the file is read, so every write has finished.
    for (auto& pending : calls) {
      auto answer = pending->wait();
      EXPECT_TRUE(answer.ok) << answer.error();
    }

    auto stored = call("read_settings");
    ASSERT_TRUE(stored.ok) << stored.error();
    auto settings = stored.value();
    auto recent = settings["recentFiles"].get<std::vector<std::string>>();
    const auto every_path = numbered("/recent", kEach);
    // Every add survives the racing writers. The set comparison shows all eight paths are present,
    // and the size comparison shows none appears twice.
    EXPECT_EQ(std::set(recent.begin(), recent.end()), std::set(every_path.begin(), every_path.end()));
    EXPECT_EQ(recent.size(), every_path.size());
    // Each save_session sends one element and replaces the whole session, so exactly one element
    // remains whatever the order.
    ASSERT_EQ(settings["lastSession"].size(), 1u);
    // The active tab matches the session element, which shows both were stored by the same call
    // rather than by two different writers.
    EXPECT_EQ(settings["activeTabPath"], settings["lastSession"][0]["path"]);
    EXPECT_GE(settings["fontSize"].get<int>(), 10);
    // fontSize must be one of the values sent, 10 to 17.
    EXPECT_LT(settings["fontSize"].get<int>(), 10 + kEach);
    // Nothing left behind by the replacing writes.
    std::vector<std::string> names;
    // Only settings.json may remain in the folder: the replacing writes leave no backup or other
    // file behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
  }
}

}  // namespace
}  // namespace host::testing

namespace host::testing {
namespace {

using nlohmann::json;

TEST_F(SettingsStoreTest, PathsLongerThanTheSystemTakesAreNotRecorded) {
  // This path is 4096 characters long, and the test expects it to be accepted; too_long adds one
  // more character and must be refused.
  const std::string longest = "/" + std::string(4095, 'p');
  const std::string too_long = longest + "p";
  // The refusal comes as a write error carrying the system's message, and every command that would
  // store the path gives it.
  const std::string refused = "Failed to write settings: File name too long (os error 36)";
  json with_recent = json::parse(kDefaultAnswer);
  with_recent["recentFiles"] = {too_long};
  json with_folder = json::parse(kDefaultAnswer);
  with_folder["openedFolder"] = too_long;
  json with_session = json::parse(kDefaultAnswer);
  with_session["lastSession"] = {{too_long, 1, 1}};
  struct Case {
    std::string command;
    json args;
  };
  const std::vector<Case> cases{
      {"add_recent_file", {{"path", too_long}}},
      {"add_recent_file", {{"path", std::string(32 << 20, 'p')}}},
      {"save_session", {{"session", {{too_long, 1, 1}}}}},
      {"save_session", {{"session", json::array()}, {"activeTabPath", too_long}}},
      {"write_settings", {{"settings", with_recent}}},
      {"write_settings", {{"settings", with_folder}}},
      {"write_settings", {{"settings", with_session}}},
  };
  for (const auto& c : cases) {
    // The row index is the pointer distance from the start of the table.
    SCOPED_TRACE(c.command + ", case " + std::to_string(&c - cases.data()));
    EXPECT_EQ(call(c.command, c.args).error(), refused);
    // No refused call creates the file, whether it adds, saves or writes.
    EXPECT_FALSE(std::filesystem::exists(file()));
  }
  // The longest path the system takes is recorded like any other.
  ASSERT_TRUE(call("add_recent_file", {{"path", longest}}).ok);
  // The 4096-character path is stored and answered unchanged.
  EXPECT_EQ(call("get_recent_files").value(), json({longest}));
}

TEST_F(SettingsStoreTest, DeeplyNestedArgumentsAreRefusedLikeAnyIllFormedOne) {
  // Each case makes its arguments afresh: copying a value this deep would
  // itself recurse as deep.
  auto settings_with = [](const char* key, json value) {
    json settings = json::parse(kDefaultAnswer);
    settings[key] = std::move(value);
    return json{{"settings", std::move(settings)}};
  };
  const std::string settings_frame = "invalid args `settings` for command `write_settings`: ";
  const std::string session_frame = "invalid args `session` for command `save_session`: ";
  struct Case {
    std::string command;
    // The arguments are built by a function at call time, so the table itself holds no deep
    // values.
    std::function<json()> args;
    std::string error;
  };
  // At depth 126 under keybindings, the parser gets past the nesting limit and fails only on type,
  // since a key binding must be a string. At depth 127 it hits the limit, so the boundary lies
  // between the two.
  const std::vector<Case> cases{
      {"write_settings", [&] { return settings_with("keybindings", nested(50'000, true)); },
       settings_frame + "recursion limit exceeded"},
      {"write_settings", [&] { return settings_with("extra", nested(50'000)); }, settings_frame + "recursion limit exceeded"},
      // The record itself is the first level.
      {"write_settings", [&] { return settings_with("keybindings", nested(126, true)); },
       settings_frame + "invalid type: map, expected a string"},
      {"write_settings", [&] { return settings_with("keybindings", nested(127, true)); },
       settings_frame + "recursion limit exceeded"},
      {"save_session",
       [] {
         json element = {{"path", "/a"}, {"cursor_line", 1}, {"cursor_column", 1}};
         // The element is completed first and then moved into the array, because a braced list
         // would copy it.
         element["extra"] = nested(50'000);
         json session = json::array();
         session.push_back(std::move(element));
         return json{{"session", std::move(session)}};
       },
       session_frame + "recursion limit exceeded"},
      {"save_session", [] { return json{{"session", nested(50'000)}}; }, session_frame + "recursion limit exceeded"},
  };
  // The store's default file is stored once, and every row must leave it as it is.
  const std::string before = std::string(kDefaultFile);
  store_text(before);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + ", case " + std::to_string(&c - cases.data()));
    EXPECT_EQ(call(c.command, c.args()).error(), c.error);
    EXPECT_EQ(stored_text(), before);
  }
}

}  // namespace
}  // namespace host::testing
