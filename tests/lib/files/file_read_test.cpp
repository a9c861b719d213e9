// Reading a document's bytes within a limit.

#include "file_fixtures.hpp"
#include "lib/files/file_read.hpp"

namespace host::testing {
namespace {

TEST(ReadRegularFile, ReadsUpToTheLimitAndStopsOneBytePastIt) {
  // The expected size is what an earlier look found: the file may have grown since.
  TempDir dir;
  write_bytes(dir / "ten", std::string(10, 'a'));
  write_bytes(dir / "eleven", std::string(11, 'b'));
  EXPECT_EQ(read_regular_file(dir / "ten", 0, 10), std::string(10, 'a'));
  EXPECT_EQ(read_regular_file(dir / "eleven", 3, 10).error(), "File too large (os error 27)");
  EXPECT_EQ(read_regular_file(dir / "eleven", 11, 20), std::string(11, 'b'));
}

TEST(ReadRegularFile, ReportsTheSystemsReasonForAMissingFile) {
  TempDir dir;
  EXPECT_EQ(read_regular_file(dir / "missing", 0, 10).error(), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace host::testing
