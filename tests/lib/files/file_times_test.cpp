// Modification times of one file and of many.

#include <sys/stat.h>

#include "command_harness.hpp"
#include "file_fixtures.hpp"

namespace host::testing {
namespace {

using nlohmann::json;

// Sets both times with a fraction of a second. Because links are not followed, a link can be given
// a time different from its target's.
void set_modified(const fs::path& path, std::time_t seconds, long nanoseconds) {
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(FileTimes, CutsFractionsAndHasNoTimeBefore1970) {
  TempDir dir;
  write_bytes(dir / "f", "");
  struct TimeCase {
    std::time_t seconds;
    long nanoseconds;
    std::string answer;  // of get_file_metadata
  };
  // Fractions are cut, not rounded: 0.5 s gives 0, and 1700000000.999999999 gives 1700000000. Any
  // time before 1970 fails, even -1 s plus 0.9 s, which is 0.1 s before.
  for (const auto& c : std::vector<TimeCase>{
           {0, 0, R"({"modified":0})"},
           {0, 500'000'000, R"({"modified":0})"},
           {1'700'000'000, 999'999'999, R"({"modified":1700000000})"},
           {-1, 900'000'000, R"("Failed to convert time: second time provided was later than self")"},
           {-86'400, 0, R"("Failed to convert time: second time provided was later than self")"},
       }) {
    SCOPED_TRACE(c.seconds);
    set_modified(dir / "f", c.seconds, c.nanoseconds);
    auto one = dispatch("get_file_metadata", json{{"path", dir.str("f")}});
    EXPECT_EQ(one->json, c.answer);
    EXPECT_EQ(one->ok, c.seconds >= 0);
    // The list command drops a path that fails instead of reporting it, so it answers with an
    // empty array.
    auto many = dispatch("get_files_metadata", json{{"paths", {dir.str("f")}}});
    EXPECT_EQ(many->value().size(), c.seconds >= 0 ? 1u : 0u);
  }
}

TEST(FileTimes, ManyPathsKeepTheirOrderRepeatsAndSpellingAndSkipFailures) {
  TempDir dir;
  write_bytes(dir / "a.txt", "");
  fs::create_directory(dir / "sub");
  set_modified(dir / "a.txt", 1'000, 0);
  set_modified(dir / "sub", 2'000, 0);
  const std::string roundabout = dir.str("sub/..//a.txt");
  auto answer = dispatch("get_files_metadata",
                         json{{"paths", {roundabout, dir.str("missing"), "C:\\Windows\\System32\\x", dir.str("sub"),
                                         roundabout}}});
  ASSERT_TRUE(answer->ok);
  // The missing path and the system path are dropped. The roundabout spelling comes back exactly
  // as given, twice, and the input order is kept.
  EXPECT_EQ(answer->json, "[{\"path\":\"" + roundabout + "\",\"modified\":1000},{\"path\":\"" + dir.str("sub") +
                              "\",\"modified\":2000},{\"path\":\"" + roundabout + "\",\"modified\":1000}]");
  EXPECT_EQ(dispatch("get_files_metadata", json{{"paths", json::array()}})->json, "[]");
}

TEST(FileTimes, OneFileReportsEachFailureItsOwnWay) {
  TempDir dir;
  // The metadata error carries a prefix, but the guard's refusal is its bare message. Lower case
  // is refused too.
  EXPECT_EQ(dispatch("get_file_metadata", json{{"path", dir.str("missing")}})->error(),
            "Failed to get file metadata: No such file or directory (os error 2)");
  EXPECT_EQ(dispatch("get_file_metadata", json{{"path", "c:\\windows\\system32"}})->error(),
            "Access to system directory is forbidden");
}

TEST(FileTimes, ALinkGivesItsTargetsTime) {
  TempDir dir;
  write_bytes(dir / "target", "");
  fs::create_symlink("target", dir / "link");
  set_modified(dir / "target", 5'000, 0);
  set_modified(dir / "link", 9'000, 0);
  // The link is set to 9000 and its target to 5000. The answer of 5000 shows the command follows
  // the link.
  EXPECT_EQ(dispatch("get_file_metadata", json{{"path", dir.str("link")}})->json, R"({"modified":5000})");
}

}  // namespace
}  // namespace host::testing
