// The answer's string literals are written by our own escaper; they must be
// exactly what the JSON library writes, at every offset of its word-wise scan,
// and whole answers must come out as the library's compact dump.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/commands/calling_convention.hpp"
#include "lib/json/json_string.hpp"

namespace host::testing {
namespace {

using namespace std::string_literals;

std::string library_literal(const std::string& text) { return nlohmann::json(text).dump(); }

TEST(JsonString, WritesWhatTheLibraryWrites) {
  std::string every_control;
  for (char c = 0; c < 0x20; ++c) every_control.push_back(c);
  const std::vector<std::string> cases = {
      "",
      "plain ASCII text, longer than one word of eight bytes",
      "\"quoted\" and \\back\\slashed\\",
      every_control,
      "\x7F delete stays",
      "line\nbreaks\r\nand\ttabs\b\f",
      "nul \0 inside"s,
      "separators \xE2\x80\xA8 and \xE2\x80\xA9 stay as they are",
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD",
      "\xF4\x8F\xBF\xBF\"\x01",
  };
  for (const auto& text : cases) {
    // Every offset and trailing length, so each byte lands in every lane of a word and in the tail.
    for (std::size_t pad = 0; pad < 9; ++pad) {
      for (std::size_t tail = 0; tail < 9; ++tail) {
        const std::string padded = std::string(pad, 'a') + text + std::string(tail, '"');
        SCOPED_TRACE(padded);
        std::string out = "prefix";
        append_json_string(out, padded);
        EXPECT_EQ(out, "prefix" + library_literal(padded));
        EXPECT_EQ(json_string_length(padded), library_literal(padded).size());
      }
    }
  }
}

TEST(JsonString, WholeAnswersMatchTheCompactDump) {
  const std::vector<nlohmann::ordered_json> answers = {
      nlohmann::ordered_json::parse(R"({"content":"a\"b\\c\n\u0001\u2028é","size":12})"),
      nlohmann::ordered_json::parse(R"([{"z\t":[1,-2.5,true,null,"x"]},{},[],"",0])"),
      "top-level \"string\"",
      nlohmann::ordered_json(nullptr),
      nlohmann::ordered_json(18446744073709551615ULL),
  };
  for (const auto& answer : answers) EXPECT_EQ(convention::dump_compact(answer), answer.dump());
}

TEST(JsonString, TextThatIsNotUtf8IsRefusedAsTheLibraryRefusesIt) {
  const nlohmann::ordered_json answer = {{"content", "bad \xFF byte"}};
  EXPECT_THROW((void)convention::dump_compact(answer), nlohmann::json::type_error);
}

}  // namespace
}  // namespace host::testing
