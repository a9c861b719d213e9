/*
 * Builds the error texts that file commands report: the system's message for an errno with its
 * number appended, and words naming the kind of a file that is not regular.
 */
#include "lib/files/os_error.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace host {

std::string os_error(int code) {
  // system_category's message is strerror's text, without strerror's shared buffer.
  return std::system_category().message(code) + " (os error " + std::to_string(code) + ")";
}

std::string last_os_error() { return os_error(errno); }

std::string not_a_regular_file(mode_t mode) {
  // A mode of none of the four kinds, such as a regular file's, yields "something".
  const char* kind = S_ISFIFO(mode)  ? "a named pipe"
                     : S_ISSOCK(mode) ? "a socket"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                                      : "something";
  return std::string("the path names ") + kind + ", not a regular file";
}

}  // namespace host
