/*
 * Saves any earlier value of the variable before setting it, and on destruction either writes that
 * value back or unsets the variable.
 */
#include "framework/environment_variable.hpp"

#include <cstdlib>

namespace framework {

ScopedVariable::ScopedVariable(std::string name, const std::string& value) : name_(std::move(name)) {
  if (const char* before = std::getenv(name_.c_str())) previous_ = before;
  ::setenv(name_.c_str(), value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
  if (previous_) {
    ::setenv(name_.c_str(), previous_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

}  // namespace framework
