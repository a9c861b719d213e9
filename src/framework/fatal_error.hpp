#pragma once
// An unrecoverable start-up error that remembers where it was raised, so the
// report on standard error can name the place.

#include <source_location>
#include <stdexcept>
#include <string>

namespace framework {

class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& message, std::source_location where = std::source_location::current())
      : std::runtime_error(message), where_(where) {}
  [[nodiscard]] const std::source_location& where() const noexcept { return where_; }

 private:
  std::source_location where_;
};

}  // namespace framework
