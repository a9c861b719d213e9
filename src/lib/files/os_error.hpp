#pragma once
// The operating system's reason for a failure, as commands report it.

#include <string>

namespace host {

// The system's message for `code`, then " (os error N)", e.g.
// "No such file or directory (os error 2)". Any thread.
[[nodiscard]] std::string os_error(int code);

// os_error of the calling thread's errno.
[[nodiscard]] std::string last_os_error();

}  // namespace host
