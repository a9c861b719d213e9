// Reading, writing and renaming documents through the command handler.

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <cstring>
#include <iostream>
#include <thread>

#include "command_harness.hpp"
#include "file_fixtures.hpp"
#include "lib/commands/document_files.hpp"

namespace host::testing {
namespace {

using nlohmann::json;

// Dispatches by name and turns an unmatched name into a test failure. In that case it returns a
// default Answer (ok false, empty text) so the test can continue.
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
// Standard output is captured around the call because write_file_content prints its progress lines
// there, and several tests compare them exactly.
Write write(const std::string& path, const std::string& content) {
  ::testing::internal::CaptureStdout();
  auto answer = call("write_file_content", json{{"path", path}, {"content", content}});
  return {answer, ::testing::internal::GetCapturedStdout()};
}

// 10 MiB is 10,485,760 bytes and is read; one byte more is refused. The size is shown as bytes /
// 1,048,576 to one decimal, with exact halves going to the even digit. 10,747,904 is 10.25 and
// shows 10.2; 11,272,192 is 10.75 and shows 10.8; 10,485,761 shows 10.0.
TEST(ReadFileContent, SizeLimitIsTenMebibytesWithTheSizeInTheMessage) {
  TempDir dir;
  struct SizeCase {
    std::uintmax_t size;
    std::string error;  // empty: read
  };
  const auto too_large = [](const char* shown) {
    return std::string("File too large (") + shown + " MB). Maximum supported size is 10 MB";
  };
  for (const auto& c : std::vector<SizeCase>{{10'485'760, ""},
                                             {10'485'761, too_large("10.0")},
                                             {10'747'904, too_large("10.2")},
                                             {10'800'332, too_large("10.3")},
                                             {11'010'048, too_large("10.5")},
                                             {11'272'192, too_large("10.8")},
                                             {15'728'640, too_large("15.0")}}) {
    SCOPED_TRACE(c.size);
    if (c.error.empty()) {
      // A size that must be read gets real content, so the answer's content length can be checked.
      write_bytes(dir / "big", std::string(c.size, 'a'));
    } else {
      // Sizes that must be refused use sparse files, which take almost no disk space, so the
      // refusal can only come from the file's size.
      make_sparse_file(dir / "big", c.size);
    }
    auto answer = call("read_file_content", json{{"path", dir.str("big")}});
    if (c.error.empty()) {
      ASSERT_TRUE(answer.ok) << answer.json.substr(0, 200);
      auto value = answer.value();
      // The answer reports the byte count as "size" next to a content of that many characters.
      EXPECT_EQ(value["size"].get<std::uint64_t>(), c.size);
      EXPECT_EQ(value["content"].get<std::string>().size(), c.size);
    } else {
      EXPECT_EQ(answer.error(), c.error);
    }
  }
}

TEST(ReadFileContent, ReportsMissingFilesAndFoldersByTheStepThatFailed) {
  TempDir dir;
  // A missing path fails at the metadata step with os error 2. A folder passes that step and fails
  // only when read, with os error 21. Each message is the step's prefix, the system's text and
  // "(os error N)".
  EXPECT_EQ(call("read_file_content", json{{"path", dir.str("missing.txt")}}).error(),
            "Failed to get file metadata: No such file or directory (os error 2)");
  EXPECT_EQ(call("read_file_content", json{{"path", dir.path().string()}}).error(),
            "Failed to read file: Is a directory (os error 21)");
}

TEST(ReadFileContent, RefusesWhatIsNoRegularFileInsteadOfOpeningItAsText) {
  TempDir dir;
  // With no writer, opening this pipe for reading would wait for one.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);  // nobody writes to it
  ASSERT_EQ(::mkfifo((dir / "busy-pipe").c_str(), 0600), 0);
  // A writer holds it open without writing: a read would wait for its end.
  framework::UniqueFd writer(::open((dir / "busy-pipe").c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_TRUE(writer);
  // The link is followed: a link to a pipe is refused as a pipe.
  fs::create_symlink("pipe", dir / "link-to-pipe");
  framework::UniqueFd listening(::socket(AF_UNIX, SOCK_STREAM, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, dir.str("socket").c_str());
  ASSERT_EQ(::bind(listening.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  fs::create_directory(dir / "folder");
  // Making a block device needs privileges, so it is tried and the case is added only if mknod
  // succeeded.
  const bool have_block_device = ::mknod((dir / "block").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0;

  struct Case {
    std::string path;
    std::string error;
  };
  // Every kind except the folder is refused by its file type, with the kind named, before any open
  // or read could wait. The folder keeps the system's own error.
  std::vector<Case> cases{
      {dir.str("folder"), "Failed to read file: Is a directory (os error 21)"},
      {dir.str("pipe"), "Failed to read file: the path names a named pipe, not a regular file"},
      {dir.str("busy-pipe"), "Failed to read file: the path names a named pipe, not a regular file"},
      {dir.str("link-to-pipe"), "Failed to read file: the path names a named pipe, not a regular file"},
      {dir.str("socket"), "Failed to read file: the path names a socket, not a regular file"},
      {"/dev/null", "Failed to read file: the path names a character device, not a regular file"},
      {"/dev/zero", "Failed to read file: the path names a character device, not a regular file"},
  };
  if (have_block_device) cases.push_back({dir.str("block"), "Failed to read file: the path names a block device, not a regular file"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(call("read_file_content", json{{"path", c.path}}).error(), c.error);
  }
  if (!have_block_device) std::cout << "no block device could be made here; that case was not tried\n";
}

TEST(ReadFileContent, ReadsAimedAtPipesLeaveEveryWorkerFree) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  framework::UniqueFd writer(::open((dir / "pipe").c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_TRUE(writer);
  write_bytes(dir / "doc.txt", "text");
  // More calls than there are workers, all at once, then an ordinary read.
  std::vector<std::unique_ptr<PendingCall>> calls;
  // There are two calls per hardware thread plus four, all aimed at a pipe that a writer holds
  // open.
  for (unsigned i = 0; i < 2 * std::max(1u, std::thread::hardware_concurrency()) + 4; ++i) {
    calls.push_back(std::make_unique<PendingCall>("read_file_content", json{{"path", dir.str("pipe")}}));
    ASSERT_TRUE(dispatch_command(calls.back()->call()));
  }
  for (auto& pending : calls) {
    // Every pipe read must be refused. A read that blocked would leave its call unanswered and
    // fail PendingCall's 30-second wait.
    EXPECT_EQ(pending->wait().error(), "Failed to read file: the path names a named pipe, not a regular file");
  }
  // The ordinary read after them must still be served. Its compact answer lists content before
  // size.
  EXPECT_EQ(call("read_file_content", json{{"path", dir.str("doc.txt")}}).json, R"({"content":"text","size":4})");
}

TEST(ReadFileContent, ReportsAFileItMayNotRead) {
  TempDir dir;
  write_bytes(dir / "private.txt", "secret");
  // With mode bits none, only a process without root's override is refused. So the read runs in a
  // child started with kUnprivileged, in the test's process rather than through dispatch.
  fs::permissions(dir / "private.txt", fs::perms::none);
  auto error = run_in_child(kUnprivileged, [&] {
    auto result = read_file_content(dir.str("private.txt"));
    return result ? std::string("read") : result.error();
  });
  EXPECT_EQ(error, "Failed to read file: Permission denied (os error 13)");
}

TEST(WriteFileContent, StoresTheTextExactlyAndReportsProgress) {
  TempDir dir;
  // The bytes are a byte-order mark, CRLF, a lone CR, LF and the euro sign in UTF-8. They must
  // come back byte for byte, with no line ending or mark changed.
  const std::string text = "\xEF\xBB\xBF" "a\r\nb\rc\n\xE2\x82\xAC";
  auto first = write(dir.str("new.txt"), text);
  EXPECT_TRUE(first.answer.ok);
  EXPECT_EQ(first.answer.json, "null");
  EXPECT_EQ(read_bytes(dir / "new.txt"), text);
  // The two progress lines are the request with the raw path, then the validated path in quotes.
  EXPECT_EQ(first.output, "Request to write file: " + dir.str("new.txt") + "\nPath validated: \"" +
                              dir.str("new.txt") + "\"\n");

  // Saving an empty text truncates the file to zero bytes rather than leaving the old text.
  auto emptied = write(dir.str("new.txt"), "");
  EXPECT_TRUE(emptied.answer.ok);
  EXPECT_EQ(fs::file_size(dir / "new.txt"), 0u);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"new.txt"});  // no temporary file left
}

TEST(WriteFileContent, AStandardOutputNobodyReadsDoesNotStopTheWrite) {
  TempDir dir;
  // In the child, standard output becomes a pipe whose read end is already closed, so printing
  // progress lines has no reader. The save must still succeed and leave the file holding the text.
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
  // The name holds a quote, a backslash, a tab, the DEL byte and a no-break space.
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
  // Mode 0640 is set on the target, which is neither the default nor all bits, so a save that
  // reset the bits would show.
  fs::permissions(dir / "target.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("target.txt", dir / "link.txt");
  // The save goes through the link to the target. The link stays a link, the target keeps 0640,
  // and the validated path names the target.
  auto result = write(dir.str("link.txt"), "new");
  EXPECT_TRUE(result.answer.ok) << result.answer.json;
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(read_bytes(dir / "target.txt"), "new");
  EXPECT_EQ(fs::status(dir / "target.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_NE(result.output.find("Path validated: \"" + dir.str("target.txt") + "\""), std::string::npos);
}

TEST(WriteFileContent, FailsIntoAMissingFolderWithoutCreatingIt) {
  TempDir dir;
  // Writing into a folder that does not exist fails with os error 2 and prints a "File write
  // error" line. The folder is not created.
  auto result = write(dir.str("no/such.txt"), "x");
  EXPECT_EQ(result.answer.error(), "Failed to write file: No such file or directory (os error 2)");
  EXPECT_NE(result.output.find("\nFile write error: No such file or directory (os error 2)\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST(WriteFileContent, GuardRefusalWritesTwoProgressLines) {
  // This path is refused by the guard before any system call. The output is exactly the request
  // line and the validation failure, with no error line.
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
  // The child writes 200 bytes over a 100-byte file. The failure (os error 27) must leave the 100
  // old bytes whole and no other name in the folder.
  auto error = run_in_child(ChildOptions{false, 50}, [&] {
    auto result = write_file_content(dir.str("doc.txt"), std::string(200, 'n'));
    return result ? std::string("written") : result.error();
  });
  EXPECT_EQ(error, "Failed to write file: File too large (os error 27)");
  EXPECT_EQ(read_bytes(dir / "doc.txt"), old_text);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"doc.txt"});
}

TEST(WriteFileContent, RefusesPipesSocketsAndDevicesWithoutOpeningThem) {
  TempDir dir;
  // The test binds a listening socket, links to the pipe and tries a block device, then expects
  // each to be refused by type.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);  // nobody reads it: opening it would wait forever
  framework::UniqueFd listening(::socket(AF_UNIX, SOCK_STREAM, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, dir.str("socket").c_str());
  ASSERT_EQ(::bind(listening.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  fs::create_symlink("pipe", dir / "link-to-pipe");
  const bool have_block_device = ::mknod((dir / "block").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0;

  struct Case {
    std::string path;
    std::string reason;
  };
  // /dev/full is a character device. Every row is refused with the kind named, both in the answer
  // and in the "File write error" line.
  std::vector<Case> cases{{dir.str("pipe"), "the path names a named pipe, not a regular file"},
                          {dir.str("link-to-pipe"), "the path names a named pipe, not a regular file"},
                          {dir.str("socket"), "the path names a socket, not a regular file"},
                          {"/dev/full", "the path names a character device, not a regular file"}};
  if (have_block_device) cases.push_back({dir.str("block"), "the path names a block device, not a regular file"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto result = write(c.path, "x");
    EXPECT_EQ(result.answer.error(), "Failed to write file: " + c.reason);
    EXPECT_NE(result.output.find("\nFile write error: " + c.reason + "\n"), std::string::npos) << result.output;
  }
  if (!have_block_device) std::cout << "no block device could be made here; that case was not tried\n";
  // The socket is closed first so the pipe check that follows stands alone.
  listening.reset();
  // The pipe is still a FIFO, so no save replaced it with a regular file.
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
}

TEST(WriteFileContent, WritesAimedAtPipesLeaveEveryWorkerFree) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // More calls than there are workers, all at once, then an ordinary save.
  std::vector<std::unique_ptr<PendingCall>> calls;
  ::testing::internal::CaptureStdout();
  // There are two calls per hardware thread plus four against a pipe nobody reads. A save that
  // blocked on it would leave its call unanswered.
  for (unsigned i = 0; i < 2 * std::max(1u, std::thread::hardware_concurrency()) + 4; ++i) {
    calls.push_back(std::make_unique<PendingCall>("write_file_content", json{{"path", dir.str("pipe")}, {"content", "x"}}));
    ASSERT_TRUE(dispatch_command(calls.back()->call()));
  }
  for (auto& pending : calls) {
    EXPECT_EQ(pending->wait().error(), "Failed to write file: the path names a named pipe, not a regular file");
  }
  (void)::testing::internal::GetCapturedStdout();
  // An ordinary save after the burst must still get a worker and succeed.
  EXPECT_TRUE(write(dir.str("doc.txt"), "saved").answer.ok);
  EXPECT_EQ(read_bytes(dir / "doc.txt"), "saved");
}

TEST(WriteFileContent, RespectsPermissionsOfTheFileAndOfItsFolder) {
  TempDir dir;
  fs::create_directory(dir / "locked");
  write_bytes(dir / "locked/open.txt", "old");
  write_bytes(dir / "read-only.txt", "kept");
  fs::permissions(dir / "locked/open.txt", fs::perms::all);
  fs::permissions(dir / "read-only.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The folder is r-x for everyone, so an unprivileged child cannot add names to it. open.txt
  // inside it is 0777, and read-only.txt is 0444.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  auto results = run_in_child(kUnprivileged, [&] {
    auto result_of = [](std::expected<void, std::string> r) { return r ? std::string("ok") : r.error(); };
    // No temporary file can be made in a folder it may not write: in place.
    return result_of(write_file_content(dir.str("locked/open.txt"), "new")) + "|" +
           result_of(write_file_content(dir.str("read-only.txt"), "lost")) + "|" +
           result_of(write_file_content(dir.str("locked/new.txt"), "x"));
  });
  // The three results are joined with "|". open.txt is saved in place. read-only.txt is refused
  // with os error 13 and keeps its text. A new file in the locked folder is refused with 13 too,
  // and the folder still holds only open.txt.
  EXPECT_EQ(results,
            "ok|Failed to write file: Permission denied (os error 13)|"
            "Failed to write file: Permission denied (os error 13)");
  EXPECT_EQ(read_bytes(dir / "locked/open.txt"), "new");
  EXPECT_EQ(read_bytes(dir / "read-only.txt"), "kept");
  EXPECT_EQ(names_in(dir / "locked"), std::vector<std::string>{"open.txt"});
}

// Every name in `folder` that a temporary file of `name` could have.
std::vector<std::string> temporaries_of(const fs::path& folder, const std::string& name) {
  std::vector<std::string> found;
  for (const auto& entry : names_in(folder)) {
    // A temporary name is "." + the first 241 bytes of the name + "." + 8 characters + ".tmp": 1 +
    // 241 + 1 + 8 + 4 = 255 bytes, the longest single name on common Linux file systems.
    if (entry.starts_with("." + name.substr(0, 241) + ".")) found.push_back(entry);
  }
  return found;
}

TEST(WriteFileContent, AFullDiskRefusesTheSaveAndKeepsTheOldText) {
  TempDir dir;
  struct Case {
    const char* name;
    const char* options;
    bool use_up_inodes;
  };
  // The first case leaves no inode, so no new file can be made. The second leaves inodes but no
  // blocks.
  for (const auto& c : {Case{"no inode left", "size=64k,nr_inodes=4", true},
                        Case{"no block left", "size=64k,nr_inodes=64", false}}) {
    SCOPED_TRACE(c.name);
    // A small mounted disk, whose options set its size and inode count.
    SmallDisk disk(dir / c.name, c.options);
    SKIP_UNLESS_MOUNTED(disk);
    const std::string old_text(10'000, 'o');
    write_bytes(disk / "doc.txt", old_text);
    disk.fill_blocks("filler");
    if (c.use_up_inodes) disk.use_up_inodes();
    // The 200,000-byte save exceeds the 64 KiB disk. Either way the save must fail with os error
    // 28, keep the old 10,000 bytes and leave no temporary file.
    auto result = write((disk / "doc.txt").string(), std::string(200'000, 'n'));
    EXPECT_EQ(result.answer.error(), "Failed to write file: No space left on device (os error 28)");
    EXPECT_NE(result.output.find("\nFile write error: No space left on device (os error 28)\n"), std::string::npos);
    EXPECT_EQ(read_bytes(disk / "doc.txt"), old_text);
    EXPECT_EQ(temporaries_of(dir / c.name, "doc.txt"), std::vector<std::string>{});
  }
}

TEST(WriteFileContent, InPlaceTheNewLengthIsReservedBeforeTheOldTextChanges) {
  // A folder the user may not add to, holding a file the user may write: the
  // only save there is in place.
  TempDir dir;
  // The root has mode 0755, so the unprivileged child cannot add files there, while doc.txt at
  // 0777 stays writable. Only an in-place save can work.
  SmallDisk disk(dir / "disk", "size=64k,nr_inodes=64,mode=0755");
  SKIP_UNLESS_MOUNTED(disk);
  // 30,000 new bytes over 10,000 old ones need 20,000 more, which the filled disk lacks.
  const std::string old_text(10'000, 'o'), new_text(30'000, 'n');
  write_bytes(disk / "doc.txt", old_text);
  fs::permissions(disk / "doc.txt", fs::perms::all);
  disk.fill_blocks("filler");
  auto save = [&] {
    return run_in_child(kUnprivileged, [&] {
      auto result = write_file_content((disk / "doc.txt").string(), new_text);
      return result ? std::string("saved") : result.error();
    });
  };
  // The save fails with os error 28 and not one old byte changes. The extra space must therefore
  // be claimed before the old text is overwritten.
  EXPECT_EQ(save(), "Failed to write file: No space left on device (os error 28)");
  EXPECT_EQ(read_bytes(disk / "doc.txt"), old_text);

  fs::remove(disk / "filler");
  // Once the filler is gone, the same in-place save fits and succeeds.
  EXPECT_EQ(save(), "saved");
  EXPECT_EQ(read_bytes(disk / "doc.txt"), new_text);
  // A shorter text leaves nothing of the longer one behind it.
  EXPECT_EQ(run_in_child(kUnprivileged, [&] {
              auto result = write_file_content((disk / "doc.txt").string(), "short");
              return result ? std::string("saved") : result.error();
            }),
            "saved");
  // Only "short" may remain, so the in-place save also cuts the file to the new length.
  EXPECT_EQ(read_bytes(disk / "doc.txt"), "short");
}

TEST(WriteFileContent, ASaveRemovesOnlyItsOwnLeftoversThatNoSaveHolds) {
  TempDir dir;
  write_bytes(dir / "doc.txt", "old");
  write_bytes(dir / "elsewhere.txt", "kept");
  struct Leftover {
    std::string name;
    bool removed;
  };
  // A leftover is removed only when its name is "." + "doc.txt" + "." + 8 lowercase letters or
  // digits + ".tmp", exactly. One letter short, capitals, an extra suffix, a name not starting
  // with ".", another file's name or "doc.txtx" all stay.
  const std::vector<Leftover> leftovers{
      {".doc.txt.k3x9a0qz.tmp", true},    // what a killed save of doc.txt leaves
      {".doc.txt.00000000.tmp", true},
      {".doc.txt.k3x9a0q.tmp", false},    // one letter short
      {".doc.txt.K3X9A0QZ.tmp", false},   // letters this program never uses
      {".doc.txt.k3x9a0qz.tmp.bak", false},
      {"doc.txt.k3x9a0qz.tmp", false},    // not hidden
      {".other.txt.k3x9a0qz.tmp", false}, // another file's
      {".doc.txtx.k3x9a0qz.tmp", false},
  };
  for (const auto& leftover : leftovers) write_bytes(dir / leftover.name, std::string(1000, 'x'));
  // A link and a folder of a matching name are not files it could have left.
  fs::create_symlink("elsewhere.txt", dir / ".doc.txt.linklink.tmp");
  fs::create_directory(dir / ".doc.txt.folderzz.tmp");
  // A save in progress (here: another process's) holds its file locked.
  write_bytes(dir / ".doc.txt.inflight.tmp", "partial");
  framework::UniqueFd held(::open((dir / ".doc.txt.inflight.tmp").c_str(), O_RDONLY));
  // The exclusive flock stays held while this descriptor is open.
  ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);

  auto result = write(dir.str("doc.txt"), "new");
  ASSERT_TRUE(result.answer.ok) << result.answer.json;
  EXPECT_EQ(read_bytes(dir / "doc.txt"), "new");
  for (const auto& leftover : leftovers) {
    EXPECT_EQ(fs::exists(dir / leftover.name), !leftover.removed) << leftover.name;
  }
  EXPECT_TRUE(fs::is_symlink(dir / ".doc.txt.linklink.tmp"));
  EXPECT_EQ(read_bytes(dir / "elsewhere.txt"), "kept");
  EXPECT_TRUE(fs::is_directory(dir / ".doc.txt.folderzz.tmp"));
  EXPECT_EQ(read_bytes(dir / ".doc.txt.inflight.tmp"), "partial");

  // Once the other save is gone (killed), the next save clears its file too.
  held.reset();
  // held.reset closed the descriptor and released the lock, so the next save removes the name as a
  // plain leftover.
  EXPECT_TRUE(write(dir.str("doc.txt"), "newer").answer.ok);
  EXPECT_FALSE(fs::exists(dir / ".doc.txt.inflight.tmp"));
}

TEST(WriteFileContent, AFileWithTheLongestNameIsSavedWholeAndItsLeftoversCleared) {
  TempDir dir;
  // 255 bytes is the longest name. Its temporary name, cut to 241 bytes, still fits within 255.
  const std::string name(255, 'n');
  write_bytes(dir / name, "old");
  // Built the way temporaries_of expects, so the save treats it as one of its own leftovers.
  const std::string leftover = "." + name.substr(0, 241) + ".abcdefgh.tmp";
  write_bytes(dir / leftover, "left");
  auto result = write(dir.str(name), "new");
  ASSERT_TRUE(result.answer.ok) << result.answer.json;
  EXPECT_EQ(read_bytes(dir / name), "new");
  // The new text is saved whole, and the leftover and the save's own temporary file are both gone.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{name});
}

TEST(DocumentCommands, RefuseAPathLongerThanTheSystemTakesWithTheirOwnPrefix) {
  // "/" plus 4096 bytes is 4097 bytes, longer than the 4096-byte path limit, so the system answers
  // os error 36.
  const std::string too_long = "/" + std::string(4096, 'p');
  const std::string reason = "File name too long (os error 36)";
  struct Case {
    std::string command;
    json args;
    std::string error;
  };
  // Each command prefixes the reason with its own step: metadata, directory read, or nothing at
  // all for rename. A too-long old path and a too-long new path give the same bare reason.
  const std::vector<Case> cases{
      {"read_file_content", {{"path", too_long}}, "Failed to get file metadata: " + reason},
      {"get_file_metadata", {{"path", too_long}}, "Failed to get file metadata: " + reason},
      {"read_directory", {{"path", too_long}, {"recursive", false}}, "Failed to read directory: " + reason},
      {"rename_file", {{"oldPath", too_long}, {"newPath", "/tmp/x"}}, reason},
      {"rename_file", {{"oldPath", "/tmp/x"}, {"newPath", too_long}}, reason},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + ", case " + std::to_string(&c - cases.data()));
    EXPECT_EQ(call(c.command, c.args).error(), c.error);
  }
  // A path of many mebibytes is refused the same way.
  EXPECT_EQ(call("read_file_content", {{"path", std::string(32 << 20, 'p')}}).error(),
            "Failed to get file metadata: " + reason);

  // One left out of a batch of times, like any path whose time cannot be had.
  TempDir dir;
  write_bytes(dir / "a.txt", "a");
  // The batch answer drops the path whose metadata failed and still lists the readable one.
  auto times = call("get_files_metadata", {{"paths", {too_long, dir.str("a.txt")}}});
  ASSERT_TRUE(times.ok) << times.json;
  ASSERT_EQ(times.value().size(), 1u);
  EXPECT_EQ(times.value()[0]["path"], dir.str("a.txt"));
}

TEST(WriteFileContent, APathLongerThanTheSystemTakesIsRefusedBeforeItIsPrinted) {
  const std::string reason = "File name too long (os error 36)";
  // 4096 bytes: the system itself refuses it, after the usual progress lines.
  const std::string longest = "/" + std::string(4095, 'p');
  auto at_limit = write(longest, "x");
  EXPECT_EQ(at_limit.answer.error(), "Failed to write file: " + reason);
  EXPECT_TRUE(at_limit.output.starts_with("Request to write file: " + longest + "\n")) << at_limit.output.substr(0, 80);

  // At 4097 bytes the path is refused before anything is printed. The output is only the error
  // line, and the path itself never appears.
  auto over = write(longest + "p", "x");
  EXPECT_EQ(over.answer.error(), "Failed to write file: " + reason);
  EXPECT_EQ(over.output, "File write error: " + reason + "\n");
}

TEST(RenameFile, ReplacesAnExistingTargetAndReportsTheBareReason) {
  TempDir dir;
  write_bytes(dir / "a.txt", "a");
  write_bytes(dir / "b.txt", "b");
  // The rename replaces an existing b.txt: a.txt is gone and b.txt holds "a". The answer is null.
  auto renamed = call("rename_file", json{{"oldPath", dir.str("a.txt")}, {"newPath", dir.str("b.txt")}});
  EXPECT_TRUE(renamed.ok);
  EXPECT_EQ(renamed.json, "null");
  EXPECT_FALSE(fs::exists(dir / "a.txt"));
  EXPECT_EQ(read_bytes(dir / "b.txt"), "a");

  // A missing source and a missing target folder both give the bare reason with os error 2, with
  // no prefix. b.txt keeps its text.
  EXPECT_EQ(call("rename_file", json{{"oldPath", dir.str("a.txt")}, {"newPath", dir.str("c.txt")}}).error(),
            "No such file or directory (os error 2)");
  EXPECT_EQ(call("rename_file", json{{"oldPath", dir.str("b.txt")}, {"newPath", dir.str("no/c.txt")}}).error(),
            "No such file or directory (os error 2)");
  EXPECT_EQ(read_bytes(dir / "b.txt"), "a");
}

TEST(RenameFile, DoesNotMoveBetweenFileSystems) {
  TempDir dir;
  write_bytes(dir / "a.txt", "a");
  // /dev/shm is commonly a separate in-memory file system from the temporary folder.
  const fs::path elsewhere = "/dev/shm/qorvex-rename-target";
  if (!fs::exists("/dev/shm") || fs::status("/dev/shm").type() != fs::file_type::directory) {
    GTEST_SKIP() << "no second file system at /dev/shm";
  }
  auto answer = call("rename_file", json{{"oldPath", dir.str("a.txt")}, {"newPath", elsewhere.string()}});
  std::error_code ignored;
  // Removes the target in case the rename succeeded, so that skip leaves nothing behind.
  fs::remove(elsewhere, ignored);
  if (answer.ok) GTEST_SKIP() << "/dev/shm is on the same file system here";
  // Across file systems the rename fails with os error 18 and nothing is copied in its place.
  // a.txt stays where it was.
  EXPECT_EQ(answer.error(), "Invalid cross-device link (os error 18)");
  EXPECT_EQ(read_bytes(dir / "a.txt"), "a");
}

}  // namespace
}  // namespace host::testing
