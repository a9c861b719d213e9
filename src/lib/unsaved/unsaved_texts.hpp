#pragma once
// The latest unsaved text of each open document, as the page hands it over when its edits
// pause, so that a page whose process ends can have its documents back as they were. Memory
// only: never written anywhere, gone with the program, never part of a command's answer.
// Bounded: all texts together take at most `unsaved_texts_bound` bytes; a text that would
// go over is not kept (nor its older copy), and its document is named as not kept.
// Main thread only: the page's calls reach it from the window.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/page_keeper.hpp"

namespace host {

// Several documents at the largest size the editor opens, with room to spare.
inline constexpr std::size_t unsaved_texts_bound = 64 * 1024 * 1024;

struct UnsavedText {
  std::string key;                  // the page's own name for the document (its tab)
  std::string name;                 // the document's name as its user knows it
  std::optional<std::string> path;  // none while the document has never been saved
  std::string text;
  std::uint32_t line = 1, column = 1;  // the caret
};

class UnsavedTexts {
 public:
  explicit UnsavedTexts(std::size_t bound = unsaved_texts_bound) : bound_(bound) {}

  enum class Outcome { kept, too_large };
  // Replaces what is kept under `text.key`.
  Outcome keep(UnsavedText text);
  // A new caret, name or path for a document whose text is kept already; false when none is.
  bool move(const std::string& key, std::string name, std::optional<std::string> path, std::uint32_t line,
            std::uint32_t column);
  // The document was saved or closed: nothing of it is kept any longer.
  void forget(const std::string& key);

  // Oldest first.
  [[nodiscard]] const std::vector<UnsavedText>& texts() const { return texts_; }
  [[nodiscard]] std::vector<std::string> names() const;
  [[nodiscard]] std::vector<std::string> not_kept() const;
  [[nodiscard]] std::size_t size() const { return used_; }

 private:
  static std::size_t cost(const UnsavedText& text);
  void drop(const std::string& key);

  std::size_t bound_;
  std::size_t used_ = 0;
  std::vector<UnsavedText> texts_;
  std::vector<std::pair<std::string, std::string>> too_large_;  // key, name
};

// The page's side of the handover: "keep" takes { key, name, path, text?, line, column } (without
// `text`, only the caret, name and path change), "forget" takes { key }, "kept" answers the list.
class UnsavedTextsKeeper final : public framework::PageKeeper {
 public:
  [[nodiscard]] std::expected<void, std::string> keep(nlohmann::json args) override;
  [[nodiscard]] std::expected<void, std::string> forget(const nlohmann::json& args) override;
  [[nodiscard]] nlohmann::json kept() const override;
  [[nodiscard]] std::vector<std::string> names() const override { return texts_.names(); }
  [[nodiscard]] std::vector<std::string> not_kept() const override { return texts_.not_kept(); }

 private:
  UnsavedTexts texts_;
};

}  // namespace host
