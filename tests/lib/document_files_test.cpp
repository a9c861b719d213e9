// Reading, writing and renaming documents through the command handler.

#include "command_harness.hpp"
#include "file_fixtures.hpp"
#include "lib/commands/document_files.hpp"

namespace host::testing {
namespace {

using nlohmann::json;

// Returns an empty Answer after recording the failure, so a test whose command was not matched
// goes on and fails on its checks instead of stopping.
Answer call(const std::string& command, const json& args) {
  auto answer = dispatch(command, args);
  if (!answer) {
    ADD_FAILURE() << command << " not matched";
    return {};
  }
  return *answer;
}

// write_file_content with its progress lines.
struct Write {
  Answer answer;
  std::string output;
};
// Captures standard output around one call, so tests can check the progress lines
// write_file_content prints.
Write write(const std::string& path, const std::string& content) {
  ::testing::internal::CaptureStdout();
  auto answer = call("write_file_content", json{{"path", path}, {"content", content}});
  return {answer, ::testing::internal::GetCapturedStdout()};
}

TEST(ReadFileContent, SizeLimitIsTenMebibytesWithTheSizeInTheMessage) {
  TempDir dir;
  struct SizeCase {
    std::uintmax_t size;
    std::string error;  // empty: read
  };
  const auto too_large = [](const char* shown) {
    return std::string("File too large (") + shown + " MB). Maximum supported size is 10 MB";
  };
  // Sizes are in mebibytes rounded to one decimal, with exact halves going to the even digit:
  // 10,747,904 bytes is exactly 10.25 and shows 10.2, 11,272,192 is 10.75 and shows 10.8, and
  // 10,800,332, just under 10.3, still shows 10.3, so this is rounding, not cutting off; exactly
  // 10,485,760 is still read.
  for (const auto& c : std::vector<SizeCase>{{10'485'760, ""},
                                             {10'485'761, too_large("10.0")},
                                             {10'747'904, too_large("10.2")},
                                             {10'800'332, too_large("10.3")},
                                             {11'010'048, too_large("10.5")},
                                             {11'272'192, too_large("10.8")},
                                             {15'728'640, too_large("15.0")}}) {
    SCOPED_TRACE(c.size);
    if (c.error.empty()) {
      write_bytes(dir / "big", std::string(c.size, 'a'));
    } else {
      // Too-large files are made sparse, so the refusal can be tested without writing megabytes.
      make_sparse_file(dir / "big", c.size);
    }
    auto answer = call("read_file_content", json{{"path", dir.str("big")}});
    if (c.error.empty()) {
      ASSERT_TRUE(answer.ok) << answer.json.substr(0, 200);
      auto value = answer.value();
      EXPECT_EQ(value["size"].get<std::uint64_t>(), c.size);
      EXPECT_EQ(value["content"].get<std::string>().size(), c.size);
    } else {
      EXPECT_EQ(answer.error(), c.error);
    }
  }
}

TEST(ReadFileContent, ReportsMissingFilesAndFoldersByTheStepThatFailed) {
  TempDir dir;
  // A missing file fails at the metadata step; a folder passes that step and fails only when it is
  // read, each message carrying the OS text and error number.
  EXPECT_EQ(call("read_file_content", json{{"path", dir.str("missing.txt")}}).error(),
            "Failed to get file metadata: No such file or directory (os error 2)");
  EXPECT_EQ(call("read_file_content", json{{"path", dir.path().string()}}).error(),
            "Failed to read file: Is a directory (os error 21)");
}

TEST(ReadFileContent, NeverReadsPastTheLimitNorWaitsForAWriter) {
  // A device that reports no size and never ends, and a pipe nobody writes to.
  EXPECT_EQ(call("read_file_content", json{{"path", "/dev/zero"}}).error(),
            "Failed to read file: File too large (os error 27)");
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // A pipe with no writer must return at once with empty content instead of blocking the call.
  EXPECT_EQ(call("read_file_content", json{{"path", dir.str("pipe")}}).json, R"({"content":"","size":0})");
}

TEST(ReadFileContent, ReportsAFileItMayNotRead) {
  TempDir dir;
  write_bytes(dir / "private.txt", "secret");
  fs::permissions(dir / "private.txt", fs::perms::none);
  // Runs unprivileged in a child, because a privileged user could read the file despite its
  // permissions.
  auto error = run_in_child(kUnprivileged, [&] {
    auto result = read_file_content(dir.str("private.txt"));
    return result ? std::string("read") : result.error();
  });
  EXPECT_EQ(error, "Failed to read file: Permission denied (os error 13)");
}

TEST(WriteFileContent, StoresTheTextExactlyAndReportsProgress) {
  TempDir dir;
  // Leading bytes, mixed line endings and a multi-byte character must all be stored byte for byte,
  // with nothing added or converted.
  const std::string text = "\xEF\xBB\xBF" "a\r\nb\rc\n\xE2\x82\xAC";
  auto first = write(dir.str("new.txt"), text);
  EXPECT_TRUE(first.answer.ok);
  EXPECT_EQ(first.answer.json, "null");
  EXPECT_EQ(read_bytes(dir / "new.txt"), text);
  EXPECT_EQ(first.output, "Request to write file: " + dir.str("new.txt") + "\nPath validated: \"" +
                              dir.str("new.txt") + "\"\n");

  auto emptied = write(dir.str("new.txt"), "");
  EXPECT_TRUE(emptied.answer.ok);
  EXPECT_EQ(fs::file_size(dir / "new.txt"), 0u);
  // Emptying the file must still leave exactly one entry in the folder, so no temporary file
  // outlives a successful write.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"new.txt"});  // no temporary file left
}

TEST(WriteFileContent, AStandardOutputNobodyReadsDoesNotStopTheWrite) {
  TempDir dir;
  // A child process, so closing the pipe's read end and redirecting standard output cannot affect
  // the test runner; writing the progress lines then fails, and the file must be written anyway.
  auto result = run_in_child({}, [&] {
    int ends[2];
    if (::pipe(ends) != 0) return std::string("no pipe");
    ::close(ends[0]);
    ::dup2(ends[1], STDOUT_FILENO);
    auto written = write_file_content(dir.str("saved.txt"), "text");
    return written ? std::string("ok") : written.error();
  });
  EXPECT_EQ(result, "ok");
  EXPECT_EQ(read_bytes(dir / "saved.txt"), "text");
}

TEST(WriteFileContent, ShowsTheCanonicalPathQuotedAndEscaped) {
  TempDir dir;
  const std::string odd = "a \"q\" \\ b\tc\x7F\xC2\xA0z";
  write_bytes(dir / odd, "old");
  fs::create_directory(dir / "sub");
  auto result = write(dir.str("sub/../" + odd), "new");
  EXPECT_TRUE(result.answer.ok);
  EXPECT_NE(result.output.find("\nPath validated: \"" + dir.path().string() + "/a \\\"q\\\" \\\\ b\\tc\\u{7f}\\u{a0}z\"\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(read_bytes(dir / odd), "new");
}

TEST(WriteFileContent, WritesThroughALinkAndKeepsPermissionBits) {
  TempDir dir;
  write_bytes(dir / "target.txt", "old");
  fs::permissions(dir / "target.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("target.txt", dir / "link.txt");
  auto result = write(dir.str("link.txt"), "new");
  EXPECT_TRUE(result.answer.ok) << result.answer.json;
  // The link itself must stay a link; its target gets the new text and keeps its permission bits,
  // and the validated path printed is the target's.
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(read_bytes(dir / "target.txt"), "new");
  EXPECT_EQ(fs::status(dir / "target.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_NE(result.output.find("Path validated: \"" + dir.str("target.txt") + "\""), std::string::npos);
}

TEST(WriteFileContent, FailsIntoAMissingFolderWithoutCreatingIt) {
  TempDir dir;
  auto result = write(dir.str("no/such.txt"), "x");
  EXPECT_EQ(result.answer.error(), "Failed to write file: No such file or directory (os error 2)");
  EXPECT_NE(result.output.find("\nFile write error: No such file or directory (os error 2)\n"), std::string::npos);
  // The write must not create the missing folder on its way to the error.
  EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST(WriteFileContent, GuardRefusalWritesTwoProgressLines) {
  // A system-folder path in drive-letter form is refused by the path guard before any file access,
  // so only the request line and the failure line are printed.
  auto result = write("D:\\Program Files\\app.ini", "x");
  EXPECT_EQ(result.answer.error(), "Access to system directory is forbidden");
  EXPECT_EQ(result.output,
            "Request to write file: D:\\Program Files\\app.ini\n"
            "Path validation failed: Access to system directory is forbidden\n");
}

TEST(WriteFileContent, AFailedWriteLeavesTheOldFileWhole) {
  // The file-size limit makes the new text fail part way, as a full disk would.
  TempDir dir;
  const std::string old_text(100, 'o');
  write_bytes(dir / "doc.txt", old_text);
  // The new text fails part way through the write, yet the old file stays whole and no temporary
  // file is left beside it.
  auto error = run_in_child(ChildOptions{false, 50}, [&] {
    auto result = write_file_content(dir.str("doc.txt"), std::string(200, 'n'));
    return result ? std::string("written") : result.error();
  });
  EXPECT_EQ(error, "Failed to write file: File too large (os error 27)");
  EXPECT_EQ(read_bytes(dir / "doc.txt"), old_text);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"doc.txt"});
}

TEST(WriteFileContent, ADeviceIsWrittenInPlaceAndItsFailureReported) {
  // A device is written in place rather than replaced, so its own write error comes back, after
  // the validated path, as both the answer and a progress line.
  auto result = write("/dev/full", "x");
  EXPECT_EQ(result.answer.error(), "Failed to write file: No space left on device (os error 28)");
  EXPECT_NE(result.output.find("Path validated: \"/dev/full\"\nFile write error: No space left on device (os error 28)\n"),
            std::string::npos);
}

TEST(WriteFileContent, RespectsPermissionsOfTheFileAndOfItsFolder) {
  TempDir dir;
  fs::create_directory(dir / "locked");
  write_bytes(dir / "locked/open.txt", "old");
  write_bytes(dir / "read-only.txt", "kept");
  fs::permissions(dir / "locked/open.txt", fs::perms::all);
  fs::permissions(dir / "read-only.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Unprivileged, so the folder and file permissions are actually enforced: a writable file in a
  // read-only folder is written in place, while a read-only file and a new file in that folder are
  // refused.
  auto results = run_in_child(kUnprivileged, [&] {
    auto result_of = [](std::expected<void, std::string> r) { return r ? std::string("ok") : r.error(); };
    // No temporary file can be made in a folder it may not write: in place.
    return result_of(write_file_content(dir.str("locked/open.txt"), "new")) + "|" +
           result_of(write_file_content(dir.str("read-only.txt"), "lost")) + "|" +
           result_of(write_file_content(dir.str("locked/new.txt"), "x"));
  });
  EXPECT_EQ(results,
            "ok|Failed to write file: Permission denied (os error 13)|"
            "Failed to write file: Permission denied (os error 13)");
  EXPECT_EQ(read_bytes(dir / "locked/open.txt"), "new");
  EXPECT_EQ(read_bytes(dir / "read-only.txt"), "kept");
  // The refused writes leave no stray files in the locked folder.
  EXPECT_EQ(names_in(dir / "locked"), std::vector<std::string>{"open.txt"});
}

TEST(RenameFile, ReplacesAnExistingTargetAndReportsTheBareReason) {
  TempDir dir;
  write_bytes(dir / "a.txt", "a");
  write_bytes(dir / "b.txt", "b");
  auto renamed = call("rename_file", json{{"oldPath", dir.str("a.txt")}, {"newPath", dir.str("b.txt")}});
  EXPECT_TRUE(renamed.ok);
  EXPECT_EQ(renamed.json, "null");
  EXPECT_FALSE(fs::exists(dir / "a.txt"));
  EXPECT_EQ(read_bytes(dir / "b.txt"), "a");

  // Rename errors are the bare OS text, with no prefix such as the read and write commands add.
  EXPECT_EQ(call("rename_file", json{{"oldPath", dir.str("a.txt")}, {"newPath", dir.str("c.txt")}}).error(),
            "No such file or directory (os error 2)");
  EXPECT_EQ(call("rename_file", json{{"oldPath", dir.str("b.txt")}, {"newPath", dir.str("no/c.txt")}}).error(),
            "No such file or directory (os error 2)");
  // A failed rename into a missing folder leaves the source where it was.
  EXPECT_EQ(read_bytes(dir / "b.txt"), "a");
}

TEST(RenameFile, DoesNotMoveBetweenFileSystems) {
  TempDir dir;
  write_bytes(dir / "a.txt", "a");
  const fs::path elsewhere = "/dev/shm/qorvex-rename-target";
  if (!fs::exists("/dev/shm") || fs::status("/dev/shm").type() != fs::file_type::directory) {
    GTEST_SKIP() << "no second file system at /dev/shm";
  }
  // Renaming across file systems fails instead of falling back to a copy; the target is removed
  // first in case it did move, and if it did the two paths share a file system here and the check
  // is skipped.
  auto answer = call("rename_file", json{{"oldPath", dir.str("a.txt")}, {"newPath", elsewhere.string()}});
  std::error_code ignored;
  fs::remove(elsewhere, ignored);
  if (answer.ok) GTEST_SKIP() << "/dev/shm is on the same file system here";
  EXPECT_EQ(answer.error(), "Invalid cross-device link (os error 18)");
  EXPECT_EQ(read_bytes(dir / "a.txt"), "a");
}

}  // namespace
}  // namespace host::testing
