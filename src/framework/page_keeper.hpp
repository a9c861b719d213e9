#pragma once
// What an application keeps of its page's work while the page runs, so that a page whose
// process ends, or that stops answering, need not lose it: the page hands its work over
// ("plugin:page|keep", "plugin:page|forget") and a page loaded anew asks for it back
// ("plugin:page|kept"). Memory only. Main thread only: every call comes from the window.

#include <expected>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace framework {

class PageKeeper {
 public:
  virtual ~PageKeeper() = default;
  // The page's arguments as sent; the keeper reads them and says what was wrong with them.
  [[nodiscard]] virtual std::expected<void, std::string> keep(nlohmann::json args) = 0;
  [[nodiscard]] virtual std::expected<void, std::string> forget(const nlohmann::json& args) = 0;
  // Everything kept, for a page loaded anew; it stays kept until that page forgets it.
  [[nodiscard]] virtual nlohmann::json kept() const = 0;
  // What is kept, by the names its user knows it by: for a question about closing a page
  // that does not answer.
  [[nodiscard]] virtual std::vector<std::string> names() const = 0;
  // What the page handed over but could not be kept, by name: for the notice after its
  // process ended.
  [[nodiscard]] virtual std::vector<std::string> not_kept() const = 0;
};

}  // namespace framework
