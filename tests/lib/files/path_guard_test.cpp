// The path guard, as every document command applies it.

#include "command_harness.hpp"
#include "file_fixtures.hpp"

namespace host::testing {
namespace {

using nlohmann::json;

constexpr const char* kForbidden = "Access to system directory is forbidden";

// "Program Filesystem" is refused as well, so a fragment is matched as it starts, in any letter
// case. Both sides of a rename are checked.
TEST(PathGuard, RefusesTheSystemFragmentsInAnyLetterCaseForEveryCommand) {
  TempDir dir;
  for (const std::string fragment :
       {"\\windows\\system32", "\\WINDOWS\\System32", "\\Windows\\SysWOW64", "\\program files",
        "\\Program Files", "\\PROGRAM FILES (x86)", "\\Program Filesystem"}) {
    SCOPED_TRACE(fragment);
    const std::string path = "C:" + fragment + "\\x.txt";
    for (const auto& [command, args] : std::vector<std::pair<std::string, json>>{
             {"read_file_content", {{"path", path}}},
             {"write_file_content", {{"path", path}, {"content", "x"}}},
             {"rename_file", {{"oldPath", path}, {"newPath", dir.str("b")}}},
             {"rename_file", {{"oldPath", dir.str("a")}, {"newPath", path}}},
             {"get_file_metadata", {{"path", path}}},
             {"read_directory", {{"path", path}, {"recursive", false}}},
         }) {
      SCOPED_TRACE(command);
      ::testing::internal::CaptureStdout();
      // Standard output is captured and thrown away around each call.
      auto answer = dispatch(command, args);
      ::testing::internal::GetCapturedStdout();
      ASSERT_TRUE(answer);
      EXPECT_FALSE(answer->ok);
      EXPECT_EQ(answer->error(), kForbidden);
    }
    // Instead of an error, the list command drops the refused path and answers "[]".
    auto times = dispatch("get_files_metadata", json{{"paths", {path}}});
    EXPECT_EQ(times->json, "[]");
  }
  // No command wrote, created or renamed anything inside the folder.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(PathGuard, ChecksAnExistingPathUnderItsCanonicalName) {
  // A folder whose real name carries a fragment, reached through a link and a
  // ".." detour whose own text carries none.
  TempDir dir;
  // On this system the backslashes are plain characters, so the folder is a single path component
  // whose name carries the fragment.
  fs::create_directories(dir / "C:\\Windows\\System32");
  write_bytes(dir / "C:\\Windows\\System32" / "kernel.txt", "x");
  fs::create_directory_symlink(dir / "C:\\Windows\\System32", dir / "innocent");
  fs::create_directory(dir / "sub");
  const std::string through_link = dir.str("sub/../innocent/kernel.txt");

  // The text of the path has no fragment, but its canonical form, reached through the link, does,
  // so the read is refused.
  auto answer = dispatch("read_file_content", json{{"path", through_link}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->error(), kForbidden);

  // A harmless target reached through links and dots is read under its real name.
  write_bytes(dir / "real.txt", "fine");
  fs::create_symlink(dir / "real.txt", dir / "alias.txt");
  auto read = dispatch("read_file_content", json{{"path", dir.str("sub/../alias.txt")}});
  // The read succeeds through the link and ".." because the real name carries no fragment.
  EXPECT_EQ(read->value()["content"], "fine");
}

TEST(PathGuard, LetsPathsThatDoNotExistThroughUnchanged) {
  // They fail later, at the command's own step.
  auto empty = dispatch("read_file_content", json{{"path", ""}});
  // Both paths pass the guard unchanged. The read fails at its own first step, a metadata lookup,
  // and so does the relative path.
  EXPECT_EQ(empty->error(), "Failed to get file metadata: No such file or directory (os error 2)");
  auto relative = dispatch("get_file_metadata", json{{"path", "no/such/file"}});
  EXPECT_EQ(relative->error(), "Failed to get file metadata: No such file or directory (os error 2)");
}

TEST(PathGuard, RefusesANulThatWouldCutThePathShort) {
  TempDir dir;
  write_bytes(dir / "secret", "s");
  const std::string path = dir.str("secret") + std::string("\0.txt", 5);
  auto answer = dispatch("read_file_content", json{{"path", path}});
  // Read as C text, the path would stop at the NUL and reach "secret". Instead it is refused with
  // the system's invalid-argument error.
  EXPECT_EQ(answer->error(), "Invalid file path: Invalid argument (os error 22)");
  auto write = dispatch("write_file_content", json{{"path", path}, {"content", "gone"}});
  EXPECT_FALSE(write->ok);
  // The write fails, and the file the cut-short path would name keeps its original content.
  EXPECT_EQ(read_bytes(dir / "secret"), "s");
}

}  // namespace
}  // namespace host::testing
