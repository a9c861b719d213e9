#pragma once
// An environment variable set for a while, then put back as it was.

#include <optional>
#include <string>

namespace framework {

// Sets `name` to `value` for as long as it lives, then restores the value before, or unsets the
// variable if it had none. Main thread, while no other thread reads the environment.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::string& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace framework
