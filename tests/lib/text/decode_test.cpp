// Decoding of documents, through read_file_content on real files.

#include "command_harness.hpp"
#include "file_fixtures.hpp"

namespace host::testing {
namespace {

using nlohmann::json;
using namespace std::string_literals;

// One case: the raw bytes written to disk and the UTF-8 text read_file_content must give back for
// them.
struct DecodeCase {
  std::string name;
  std::string bytes;
  std::string text;  // expected, as UTF-8
};

// The cases pin the choice order. A leading mark picks the encoding and is dropped. Without a
// mark, valid UTF-8 is kept as it is. Otherwise the whole file is read as windows-1252, so one bad
// byte also re-reads an earlier valid UTF-8 pair as two characters. Broken units become U+FFFD,
// one replacement per bad unit.
TEST(Decoding, FollowsTheByteOrderMarkElseUtf8ElseWindows1252) {
  const std::string fffd = "\xEF\xBF\xBD";
  const std::vector<DecodeCase> cases = {
      {"empty file", "", ""},
      {"one byte", "A", "A"},
      {"utf-8 mark only", "\xEF\xBB\xBF", ""},
      {"utf-16le mark only", "\xFF\xFE", ""},
      {"utf-16be mark only", "\xFE\xFF", ""},
      {"utf-8 mark", "\xEF\xBB\xBF" "A", "A"},
      {"utf-16le", std::string("\xFF\xFE" "A\0", 4), "A"},
      {"utf-16be", std::string("\xFE\xFF\0A", 4), "A"},
      {"utf-16le surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
      {"utf-16le odd last byte", std::string("\xFF\xFE" "A\0B", 5), "A" + fffd},
      {"utf-16le lone trail surrogate", std::string("\xFF\xFE\x00\xDC" "A\0", 6), fffd + "A"},
      {"utf-16le lead surrogate then letter", std::string("\xFF\xFE\x3D\xD8" "A\0", 6), fffd + "A"},
      {"utf-16le lead surrogate and odd byte at the end", std::string("\xFF\xFE\x3D\xD8" "A", 5), fffd},
      {"utf-16be lone lead at the end", std::string("\xFE\xFF\0A\xD8\x3D", 6), "A" + fffd},
      {"malformed after utf-8 mark", "\xEF\xBB\xBF\xFF", fffd},
      {"truncated sequence after utf-8 mark", "\xEF\xBB\xBF\xE2\x82" "A", fffd + "A"},
      {"surrogate encoded in utf-8 after mark", "\xEF\xBB\xBF\xED\xA0\x80", fffd + fffd + fffd},
      {"overlong after mark", "\xEF\xBB\xBF\xC0\xAF", fffd + fffd},
      {"valid utf-8 without mark", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"latin-1 bytes", "Caf\xE9", "Caf\xC3\xA9"},
      {"one bad byte turns all into windows-1252", "\xC3\xA9 \x80", "\xC3\x83\xC2\xA9 \xE2\x82\xAC"},
      {"the five open bytes are C1 controls", "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {"windows-1252 high table", "\x80\x8A\x99\x9F\xFF", "\xE2\x82\xAC\xC5\xA0\xE2\x84\xA2\xC5\xB8\xC3\xBF"},
      {"a mark later in the text stays", "A\xEF\xBB\xBF", "A\xEF\xBB\xBF"},
      {"utf-16 without mark that is valid utf-8", std::string("A\0B\0", 4), std::string("A\0B\0", 4)},
      {"nul and line endings kept", std::string("a\0\r\n\rb", 6), std::string("a\0\r\n\rb", 6)},
  };
  // One directory serves every case; "doc" is overwritten on each pass.
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes(dir / "doc", c.bytes);
    auto answer = dispatch("read_file_content", json{{"path", dir.str("doc")}});
    // The case stops at the first failed dispatch, because value() would have nothing to read.
    ASSERT_TRUE(answer);
    ASSERT_TRUE(answer->ok) << answer->json;
    auto value = answer->value();
    EXPECT_EQ(value["content"].get<std::string>(), c.text);
    // size is the raw file length, mark included. For example, "utf-8 mark only" has size 3 and
    // empty content.
    EXPECT_EQ(value["size"].get<std::uint64_t>(), c.bytes.size());
  }
}

// Compares the serialized text rather than parsed JSON, so key order (content first) and the lack
// of spaces are both fixed. The "s" literal keeps the NUL, giving size 4: two mark bytes plus
// "A\0".
TEST(Decoding, AnswerIsCompactWithContentBeforeSize) {
  TempDir dir;
  write_bytes(dir / "doc", "\xFF\xFE" "A\0"s);
  auto answer = dispatch("read_file_content", json{{"path", dir.str("doc")}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->json, R"({"content":"A","size":4})");
}

}  // namespace
}  // namespace host::testing
