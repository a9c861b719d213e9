/*
 * Keeps documents' unsaved text in memory under a byte bound and serves the page's keep, forget
 * and kept commands. UnsavedTexts holds entries in the order they were last kept; used_ sums their
 * costs against bound_. A text that does not fit is not stored, and its key and name go into
 * too_large_ instead. UnsavedTextsKeeper checks the JSON arguments; a keep without `text` only
 * moves an entry already kept.
 */
#include "lib/unsaved/unsaved_texts.hpp"

#include <algorithm>
#include <limits>

namespace host {

// Only string bytes count: key "k1", name "a.txt", no path and 100 bytes of text cost 2 + 5 + 0 +
// 100 = 107.
std::size_t UnsavedTexts::cost(const UnsavedText& text) {
  return text.key.size() + text.name.size() + (text.path ? text.path->size() : 0) + text.text.size();
}

void UnsavedTexts::drop(const std::string& key) {
  const auto found = std::ranges::find(texts_, key, &UnsavedText::key);
  if (found == texts_.end()) return;
  used_ -= cost(*found);
  texts_.erase(found);
}

// The key's old entry and its too-large mark go first, so its old cost is freed before the new one
// is measured and the key ends up in exactly one of the two lists.
UnsavedTexts::Outcome UnsavedTexts::keep(UnsavedText text) {
  drop(text.key);
  std::erase_if(too_large_, [&](const auto& entry) { return entry.first == text.key; });
  const std::size_t needed = cost(text);
  // Compared as a subtraction so used_ + needed cannot overflow; used_ only grows by amounts that
  // fit, so bound_ - used_ does not wrap. With bound 1000 and 950 used, a cost of 60 is refused.
  if (needed > bound_ - used_) {
    too_large_.emplace_back(text.key, std::move(text.name));
    return Outcome::too_large;
  }
  used_ += needed;
  texts_.push_back(std::move(text));
  return Outcome::kept;
}

bool UnsavedTexts::move(const std::string& key, std::string name, std::optional<std::string> path,
                        std::uint32_t line, std::uint32_t column) {
  const auto found = std::ranges::find(texts_, key, &UnsavedText::key);
  if (found == texts_.end()) return false;
  // Copied, since keep() first drops the stored entry by its key; if the moved entry no longer
  // fits, the old one is gone and the key is marked too large.
  UnsavedText moved = *found;
  moved.name = std::move(name);
  moved.path = std::move(path);
  moved.line = line;
  moved.column = column;
  // A longer name or path may not fit either.
  return keep(std::move(moved)) == Outcome::kept;
}

void UnsavedTexts::forget(const std::string& key) {
  drop(key);
  std::erase_if(too_large_, [&](const auto& entry) { return entry.first == key; });
}

std::vector<std::string> UnsavedTexts::names() const {
  std::vector<std::string> names;
  for (const auto& text : texts_) names.push_back(text.name);
  return names;
}

std::vector<std::string> UnsavedTexts::not_kept() const {
  std::vector<std::string> names;
  for (const auto& [key, name] : too_large_) names.push_back(name);
  return names;
}

namespace {

std::string invalid(const char* command, const char* key, const char* expected) {
  return std::string("invalid args `") + key + "` for command `" + command + "`: expected " + expected;
}

std::expected<std::string, std::string> string_at(const nlohmann::json& args, const char* command, const char* key) {
  const auto found = args.find(key);
  if (found == args.end() || !found->is_string()) return std::unexpected(invalid(command, key, "a string"));
  return found->get<std::string>();
}

std::expected<std::uint32_t, std::string> position_at(const nlohmann::json& args, const char* key) {
  const auto found = args.find(key);
  // An absent line or column becomes 1; the message always names the `keep` command.
  if (found == args.end()) return 1;
  if (!found->is_number_integer() || found->get<std::int64_t>() < 0 ||
      found->get<std::int64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    return std::unexpected(invalid("keep", key, "an unsigned 32-bit integer"));
  }
  return found->get<std::uint32_t>();
}

}  // namespace

std::expected<void, std::string> UnsavedTextsKeeper::keep(nlohmann::json args) {
  if (!args.is_object()) return std::unexpected(invalid("keep", "key", "a string"));
  auto key = string_at(args, "keep", "key");
  if (!key) return std::unexpected(key.error());
  auto name = string_at(args, "keep", "name");
  if (!name) return std::unexpected(name.error());
  std::optional<std::string> path;
  // A null path and an absent one both mean no path.
  if (const auto found = args.find("path"); found != args.end() && !found->is_null()) {
    if (!found->is_string()) return std::unexpected(invalid("keep", "path", "a string or null"));
    path = found->get<std::string>();
  }
  const auto line = position_at(args, "line");
  if (!line) return std::unexpected(line.error());
  const auto column = position_at(args, "column");
  if (!column) return std::unexpected(column.error());

  const auto text = args.find("text");
  if (text == args.end()) {
    if (!texts_.move(*key, std::move(*name), std::move(path), *line, *column)) {
      return std::unexpected("no text kept for " + *key);
    }
    return {};
  }
  if (!text->is_string()) return std::unexpected(invalid("keep", "text", "a string"));
  // Taken out of the arguments, not copied: a document's text can be large.
  UnsavedText unsaved{std::move(*key), std::move(*name), std::move(path),
                      std::move(text->get_ref<std::string&>()), *line, *column};
  // The refused key stays marked, so not_kept() lists its name.
  if (texts_.keep(std::move(unsaved)) == UnsavedTexts::Outcome::too_large) return std::unexpected("too large to keep");
  return {};
}

std::expected<void, std::string> UnsavedTextsKeeper::forget(const nlohmann::json& args) {
  if (!args.is_object()) return std::unexpected(invalid("forget", "key", "a string"));
  auto key = string_at(args, "forget", "key");
  if (!key) return std::unexpected(key.error());
  texts_.forget(*key);
  return {};
}

nlohmann::json UnsavedTextsKeeper::kept() const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& text : texts_.texts()) {
    // A re-kept or moved entry is appended anew, so it comes out last.
    list.push_back({{"key", text.key},
                    {"name", text.name},
                    {"path", text.path ? nlohmann::json(*text.path) : nlohmann::json(nullptr)},
                    {"text", text.text},
                    {"line", text.line},
                    {"column", text.column}});
  }
  return list;
}

}  // namespace host
