#include "lib/files/os_error.hpp"

#include <cerrno>
#include <system_error>

namespace host {

std::string os_error(int code) {
  // system_category's message is strerror's text, without strerror's shared buffer.
  return std::system_category().message(code) + " (os error " + std::to_string(code) + ")";
}

std::string last_os_error() { return os_error(errno); }

}  // namespace host
