// The host's copy of unsaved texts: the latest one per document, within a bound.

#include "lib/unsaved/unsaved_texts.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

UnsavedText text(std::string key, std::string name, std::string body, std::optional<std::string> path = {}) {
  return UnsavedText{std::move(key), std::move(name), std::move(path), std::move(body), 1, 1};
}

// A second keep for the same key replaces that entry: the count stays at 2, and the entry moves to
// the back. So texts() is ordered by latest handover, not by first.
TEST(UnsavedTexts, AHandoverReplacesTheDocumentsEarlierText) {
  UnsavedTexts texts;
  EXPECT_EQ(texts.keep(text("tab-1", "notes.txt", "first", "/home/u/notes.txt")), UnsavedTexts::Outcome::kept);
  EXPECT_EQ(texts.keep(text("tab-2", "Untitled-1", "other")), UnsavedTexts::Outcome::kept);
  auto later = text("tab-1", "notes.txt", "first and more", "/home/u/notes.txt");
  later.line = 3;
  later.column = 7;
  EXPECT_EQ(texts.keep(later), UnsavedTexts::Outcome::kept);

  ASSERT_EQ(texts.texts().size(), 2u);
  const auto& kept = texts.texts().back();
  EXPECT_EQ(kept.key, "tab-1");
  EXPECT_EQ(kept.text, "first and more");
  EXPECT_EQ(kept.path, "/home/u/notes.txt");
  EXPECT_EQ(kept.line, 3u);
  EXPECT_EQ(kept.column, 7u);
  EXPECT_EQ(texts.texts().front().text, "other");
}

// size() falls once a text is forgotten. Forgetting an unknown key, or the same key twice, changes
// nothing.
TEST(UnsavedTexts, ASavedOrClosedDocumentIsDroppedAndItsMemoryFreed) {
  UnsavedTexts texts;
  ASSERT_EQ(texts.keep(text("tab-1", "a.txt", "aaaa")), UnsavedTexts::Outcome::kept);
  ASSERT_EQ(texts.keep(text("tab-2", "b.txt", "bb")), UnsavedTexts::Outcome::kept);
  const auto before = texts.size();
  texts.forget("tab-1");
  EXPECT_EQ(texts.names(), std::vector<std::string>{"b.txt"});
  EXPECT_LT(texts.size(), before);
  texts.forget("tab-2");
  texts.forget("tab-2");  // twice, or a document never handed over: nothing happens
  texts.forget("tab-9");
  EXPECT_TRUE(texts.texts().empty());
  EXPECT_EQ(texts.size(), 0u);
}

TEST(UnsavedTexts, ATextOverTheBoundIsNotKeptAndItsDocumentIsNamed) {
  // Sizes count key + name + text: k1 is 2 + 9 + 40 = 51 and k2 is 2 + 7 + 30 = 39, 90 in all.
  // Growing k2 to 2 + 7 + 80 = 89 would make 140, over 100. Once k1 is forgotten, 89 fits.
  // huge.txt at 2 + 8 + 200 never fits.
  UnsavedTexts texts(100);
  ASSERT_EQ(texts.keep(text("k1", "small.txt", std::string(40, 'a'))), UnsavedTexts::Outcome::kept);
  ASSERT_EQ(texts.keep(text("k2", "big.txt", std::string(30, 'b'))), UnsavedTexts::Outcome::kept);
  // The document grows past what is left: its older copy goes too, it would come back stale.
  EXPECT_EQ(texts.keep(text("k2", "big.txt", std::string(80, 'b'))), UnsavedTexts::Outcome::too_large);
  EXPECT_EQ(texts.names(), std::vector<std::string>{"small.txt"});
  // not_kept() lists the names of refused documents until they are kept again or forgotten.
  EXPECT_EQ(texts.not_kept(), std::vector<std::string>{"big.txt"});
  EXPECT_LE(texts.size(), 100u);

  // Room made by a save lets it in again, and it is no longer named as lost.
  texts.forget("k1");
  EXPECT_EQ(texts.keep(text("k2", "big.txt", std::string(80, 'b'))), UnsavedTexts::Outcome::kept);
  EXPECT_TRUE(texts.not_kept().empty());
  EXPECT_LE(texts.size(), 100u);

  // Closing a document that could not be kept forgets its name too.
  EXPECT_EQ(texts.keep(text("k3", "huge.txt", std::string(200, 'c'))), UnsavedTexts::Outcome::too_large);
  texts.forget("k3");
  EXPECT_TRUE(texts.not_kept().empty());
}

// The bound is inclusive: 20 of 20 is accepted. After that, even "k2" + "n" with an empty text (3
// bytes) is over the bound.
TEST(UnsavedTexts, TheWholeBoundCountsNamesAndPathsToo) {
  UnsavedTexts texts(20);
  // 2 + 8 + 10 bytes: exactly the bound.
  EXPECT_EQ(texts.keep(text("k1", "note.txt", "0123456789")), UnsavedTexts::Outcome::kept);
  EXPECT_EQ(texts.size(), 20u);
  EXPECT_EQ(texts.keep(text("k2", "n", "")), UnsavedTexts::Outcome::too_large);
}

// Each test gets a fresh keeper, so nothing carries over from one test to the next.
class UnsavedTextsKeeperTest : public ::testing::Test {
 protected:
  UnsavedTextsKeeper keeper;
};

// The keeper reads the page's JSON. A missing line or column becomes 1 (see tab-2), and a keep
// without text for a key already held moves only the caret. tab-1's second keep puts it at the
// back, so kept() and names() both list tab-2 first.
TEST_F(UnsavedTextsKeeperTest, GivesBackWhatThePageHandedOverUntilItIsForgotten) {
  ASSERT_TRUE(keeper.keep({{"key", "tab-1"}, {"name", "notes.txt"}, {"path", "/tmp/notes.txt"}, {"text", "draft"},
                           {"line", 2}, {"column", 4}}));
  ASSERT_TRUE(keeper.keep({{"key", "tab-2"}, {"name", "Untitled-1"}, {"path", nullptr}, {"text", "new"}}));
  // Only the caret moved: the text stays as it was.
  ASSERT_TRUE(keeper.keep({{"key", "tab-1"}, {"name", "notes.txt"}, {"path", "/tmp/notes.txt"}, {"line", 5}, {"column", 1}}));

  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"key":"tab-2","name":"Untitled-1","path":null,"text":"new","line":1,"column":1},
    {"key":"tab-1","name":"notes.txt","path":"/tmp/notes.txt","text":"draft","line":5,"column":1}])");
  EXPECT_EQ(keeper.kept(), expected);
  EXPECT_EQ(keeper.names(), (std::vector<std::string>{"Untitled-1", "notes.txt"}));

  ASSERT_TRUE(keeper.forget({{"key", "tab-2"}}));
  ASSERT_TRUE(keeper.forget({{"key", "tab-1"}}));
  EXPECT_EQ(keeper.kept(), nlohmann::json::array());
}

// Each refusal names the first field it could not read and the command. Array args fail on `key`,
// the first field read. A caret-only keep for an unknown key is refused with "no text kept for".
// No refusal leaves anything kept.
TEST_F(UnsavedTextsKeeperTest, RefusesWhatItCannotRead) {
  struct Case {
    const char* name;
    nlohmann::json args;
    std::string error;
  };
  const Case cases[] = {
      {"no key", {{"name", "a"}, {"text", "x"}}, "invalid args `key` for command `keep`: expected a string"},
      {"no name", {{"key", "k"}, {"text", "x"}}, "invalid args `name` for command `keep`: expected a string"},
      {"a number as text", {{"key", "k"}, {"name", "a"}, {"text", 5}}, "invalid args `text` for command `keep`: expected a string"},
      {"a negative line", {{"key", "k"}, {"name", "a"}, {"text", "x"}, {"line", -1}},
       "invalid args `line` for command `keep`: expected an unsigned 32-bit integer"},
      {"a caret for nothing kept", {{"key", "k"}, {"name", "a"}, {"line", 2}}, "no text kept for k"},
      {"not an object", nlohmann::json::array(), "invalid args `key` for command `keep`: expected a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto kept = keeper.keep(c.args);
    ASSERT_FALSE(kept);
    EXPECT_EQ(kept.error(), c.error);
  }
  EXPECT_EQ(keeper.kept(), nlohmann::json::array());
  // forget also refuses a key that is not a string.
  EXPECT_FALSE(keeper.forget({{"key", 1}}));
}

}  // namespace
}  // namespace host
