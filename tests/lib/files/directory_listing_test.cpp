// Listing folders for the explorer, against real trees.

#include <sys/stat.h>

#include <algorithm>

#include "command_harness.hpp"
#include "file_fixtures.hpp"
#include "lib/files/directory_listing.hpp"

namespace host::testing {
namespace {

using nlohmann::json;

// Dispatches read_directory and expects a success. On failure it records a non-fatal failure and
// returns an empty array, so the caller's own size and membership checks fail too, instead of
// dereferencing a missing answer.
json list(const std::string& path, bool recursive) {
  auto answer = dispatch("read_directory", json{{"path", path}, {"recursive", recursive}});
  EXPECT_TRUE(answer && answer->ok) << (answer ? answer->json : "not matched");
  return answer && answer->ok ? answer->value() : json::array();
}

// Keeps the entries' order, which the ordering tests depend on.
std::vector<std::string> paths_of(const json& entries) {
  std::vector<std::string> paths;
  for (const auto& entry : entries) paths.push_back(entry["path"].get<std::string>());
  return paths;
}

// Exactly one match is required, so a path listed twice counts as not listed.
bool listed(const std::vector<std::string>& paths, const std::string& path) {
  return std::ranges::count(paths, path) == 1;
}
bool listed(const json& entries, const std::string& path) { return listed(paths_of(entries), path); }

// Files are empty and named f0 to f(count-1), so the last one is "f" + (count - 1). Missing parent
// folders are created first.
void make_files(const fs::path& folder, int count) {
  fs::create_directories(folder);
  for (int i = 0; i < count; ++i) write_bytes(folder / ("f" + std::to_string(i)), "");
}

// Sets the access and modification times. AT_SYMLINK_NOFOLLOW changes a link's own times rather
// than its target's. The ASSERT returns only from this helper, so the test goes on after a failure
// here.
void set_modified(const fs::path& path, std::time_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// The dot-named ".env" and ".git" are left out, so three entries remain. The times map like this:
// 2000 stays 2000, 0 stays 0, and -5 (before 1970) becomes null. A folder's size is null.
TEST(ReadDirectory, ListsOneLevelWithEveryKeyAndNullsInPlace) {
  TempDir dir;
  fs::create_directory(dir / "sub");
  write_bytes(dir / "sub/inner.txt", "");
  write_bytes(dir / "file.txt", "12345");
  write_bytes(dir / "hidden-but-not-dotted", "");
  write_bytes(dir / ".env", "");
  fs::create_directory(dir / ".git");
  set_modified(dir / "sub", 2'000);
  set_modified(dir / "file.txt", 0);
  set_modified(dir / "hidden-but-not-dotted", -5);

  auto answer = dispatch("read_directory", json{{"path", dir.path().string()}, {"recursive", false}});
  ASSERT_TRUE(answer->ok);
  // The listing order is not fixed, so each entry's text is sorted before comparing. Every dump
  // starts with the name, so the order is "file.txt", then "hidden-but-not-dotted", then "sub".
  auto entries = nlohmann::ordered_json::parse(answer->json);  // keeps the key order as sent
  ASSERT_EQ(entries.size(), 3u);
  std::vector<std::string> texts;
  for (const auto& entry : entries) texts.push_back(entry.dump());
  std::ranges::sort(texts);
  auto ordered = [](const FileEntry& entry) { return serialize_file_entry(entry).dump(); };
  EXPECT_EQ(texts[0], ordered({"file.txt", dir.str("file.txt"), false, 5, 0}));
  EXPECT_EQ(texts[1], ordered({"hidden-but-not-dotted", dir.str("hidden-but-not-dotted"), false, 0, std::nullopt}));
  EXPECT_EQ(texts[2], ordered({"sub", dir.str("sub"), true, std::nullopt, 2000}));
  // Fixes serialize_file_entry's own key order and how it spells null, which the three comparisons
  // above rely on.
  EXPECT_EQ(ordered({"sub", "/d/sub", true, std::nullopt, 2000}),
            R"({"name":"sub","path":"/d/sub","is_directory":true,"size":null,"modified":2000})");
}

// Both cases must produce the exact text "[]", even when recursive: dot-entries are skipped, and
// so is everything inside ".git".
TEST(ReadDirectory, EmptyAndDotOnlyFoldersGiveTheEmptyArray) {
  TempDir dir;
  auto answer = dispatch("read_directory", json{{"path", dir.path().string()}, {"recursive", true}});
  EXPECT_EQ(answer->json, "[]");
  write_bytes(dir / ".env", "");
  make_files(dir / ".git", 3);
  EXPECT_EQ(dispatch("read_directory", json{{"path", dir.path().string()}, {"recursive", true}})->json, "[]");
}

TEST(ReadDirectory, PathsBeginWithTheCanonicalFolder) {
  TempDir dir;
  fs::create_directory(dir / "sub");
  write_bytes(dir / "a.txt", "");
  fs::create_directory_symlink(dir.path(), dir / "sub/up");
  // The path goes through the link "up" back into the folder, then "sub/..", and ends in a slash.
  // Every path that comes back must still begin with the folder's plain name.
  auto entries = list(dir.str("sub/up/sub/..") + "/", false);
  for (const auto& path : paths_of(entries)) EXPECT_TRUE(path.starts_with(dir.path().string() + "/")) << path;
  EXPECT_TRUE(listed(entries, dir.str("a.txt")));
}

TEST(ReadDirectory, RecursiveWalkPutsEachFolderBeforeItsContentsAndSkipsDotFolders) {
  TempDir dir;
  make_files(dir / "a/b", 2);
  make_files(dir / "a/.cache", 5);
  make_files(dir / "c", 2);
  write_bytes(dir / "top.txt", "");
  auto entries = paths_of(list(dir.path().string(), true));
  // ".cache" is a dot-folder, so neither it nor its five files appear.
  EXPECT_EQ(entries.size(), 8u);  // a, a/b, 2 files, c, 2 files, top.txt
  // Everything below a folder follows it directly, before its next sibling.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Each entry is treated as a folder prefix. The run of entries after it that share the prefix
    // is its subtree. No later entry may carry the prefix. For a file the run is empty, so the
    // check passes trivially.
    const std::string folder = entries[i] + "/";
    std::size_t j = i + 1;
    while (j < entries.size() && entries[j].starts_with(folder)) ++j;
    for (std::size_t k = j; k < entries.size(); ++k) EXPECT_FALSE(entries[k].starts_with(folder)) << entries[k];
  }
  EXPECT_FALSE(std::ranges::any_of(entries, [](const std::string& p) { return p.find(".cache") != std::string::npos; }));
}

// A link to a folder is reported as a non-folder, and its size is the length of the target's path
// text. The "loop" link is listed but not followed, so the walk ends with four entries.
TEST(ReadDirectory, LinksAreListedAsFilesAndNeverEntered) {
  TempDir dir;
  make_files(dir / "real", 1);
  fs::create_directory_symlink(dir / "real", dir / "link-to-real");
  fs::create_directory_symlink(".", dir / "real/loop");  // a circle back to its own folder
  auto entries = list(dir.path().string(), true);
  for (const auto& entry : entries) {
    if (entry["name"] == "link-to-real") {
      EXPECT_FALSE(entry["is_directory"].get<bool>());
      EXPECT_EQ(entry["size"], dir.str("real").size());  // the link's own length: its target's text
    }
  }
  EXPECT_EQ(entries.size(), 4u);  // real, real/f0, real/loop, link-to-real
  EXPECT_TRUE(listed(entries, dir.str("real/loop")));
}

// d1 through d11 are listed, but d12 is not. So d11 is listed without being opened, and the last
// entry ends in "/d11".
TEST(ReadDirectory, StopsDescendingBelowLevelEleven) {
  TempDir dir;
  fs::path deepest = dir.path();
  for (int level = 1; level <= 15; ++level) deepest /= "d" + std::to_string(level);
  fs::create_directories(deepest);
  auto entries = paths_of(list(dir.path().string(), true));
  ASSERT_EQ(entries.size(), 11u);
  EXPECT_TRUE(entries.back().ends_with("/d11"));
}

// A single folder's 6000 files are all listed in both modes, so the count cap only stops further
// folders from being opened.
TEST(ReadDirectory, ListsAFullFolderWhateverItsSize) {
  TempDir dir;
  make_files(dir / "many", 6000);
  EXPECT_EQ(list(dir.str("many"), false).size(), 6000u);
  EXPECT_EQ(list(dir.str("many"), true).size(), 6000u);
}

TEST(ReadDirectory, OpensNoFurtherFolderOnceTheCountPassesFiveThousand) {
  // Two folders of n files each: whichever the enumeration yields first is
  // read in full, which counts 1 + n; the second is counted next and opened
  // only while the count, itself included, is at most 5000.
  for (const auto& [files, second_opened] : std::vector<std::pair<int, bool>>{{4998, true}, {4999, false}, {5001, false}}) {
    SCOPED_TRACE(files);
    TempDir dir;
    make_files(dir / "A", files);
    make_files(dir / "B", files);
    auto entries = paths_of(list(dir.path().string(), true));
    // Worked out: with 4998 files, the first folder brings the count to 4999, and B makes it 5000,
    // which is still allowed, so there are 2 + 2×4998 entries. With 4999 files, B would make 5001,
    // so there are 2 + 4999 entries. With 5001 files, the first folder is still read in full.
    EXPECT_EQ(entries.size(), 2u + files + (second_opened ? files : 0));
    EXPECT_TRUE(listed(entries, dir.str("A")) && listed(entries, dir.str("B")));
    const bool a_first = std::ranges::find(entries, dir.str("A")) < std::ranges::find(entries, dir.str("B"));
    const std::string first = a_first ? "A" : "B";
    EXPECT_TRUE(listed(entries, dir.str(first + "/f0")) && listed(entries, dir.str(first + "/f" + std::to_string(files - 1))));
  }
}

// Both errors carry the system's text and number, whether or not the walk is recursive.
TEST(ReadDirectory, RefusesAFileOrAMissingFolder) {
  TempDir dir;
  write_bytes(dir / "file.txt", "");
  EXPECT_EQ(dispatch("read_directory", json{{"path", dir.str("file.txt")}, {"recursive", false}})->error(),
            "Failed to read directory: Not a directory (os error 20)");
  EXPECT_EQ(dispatch("read_directory", json{{"path", dir.str("missing")}, {"recursive", true}})->error(),
            "Failed to read directory: No such file or directory (os error 2)");
}

// The child runs as "nobody", because root is not stopped by the folder's empty permissions. It
// calls read_directory directly and returns either the JSON or the error text.
TEST(ReadDirectory, AFolderItMayNotOpenIsListedEmpty) {
  TempDir dir;
  make_files(dir / "closed", 2);
  make_files(dir / "open", 1);
  fs::permissions(dir / "closed", fs::perms::none);
  auto text = run_in_child(kUnprivileged, [&] {
    auto entries = read_directory(dir.path().string(), true);
    return entries ? nlohmann::ordered_json(*entries).dump() : entries.error();
  });
  // Parsed without exceptions, so error text gives a discarded value and the is_array check fails
  // with that text shown.
  auto entries = json::parse(text, nullptr, false);
  ASSERT_TRUE(entries.is_array()) << text;
  // The unreadable folder itself is listed, but its two files are not. "open" and "open/f0" make
  // the other two entries.
  EXPECT_EQ(entries.size(), 3u);
  EXPECT_TRUE(listed(entries, dir.str("closed")));
  EXPECT_TRUE(listed(entries, dir.str("open/f0")));
}

TEST(ReadDirectory, NamesThatAreNotUnicodeAreListedLossily) {
  TempDir dir;
  write_bytes(dir / "caf\xE9", "");
  write_bytes(dir / ".\xFF", "");  // not skipped: its name is not text, so it is not a dot-name
  auto entries = list(dir.path().string(), false);
  ASSERT_EQ(entries.size(), 2u);
  std::vector<std::string> paths = paths_of(entries);
  std::ranges::sort(paths);
  // Every byte that is not valid text becomes the same three-byte replacement sequence in the
  // path. The '.' sorts before 'c', which sets the order after sorting.
  EXPECT_EQ(paths[0], dir.path().string() + "/.\xEF\xBF\xBD");
  EXPECT_EQ(paths[1], dir.path().string() + "/caf\xEF\xBF\xBD");
  // The name field is empty for such entries, even though the path is filled in.
  for (const auto& entry : entries) EXPECT_EQ(entry["name"], "");
}

}  // namespace
}  // namespace host::testing
