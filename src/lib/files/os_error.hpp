#pragma once
// The operating system's reason for a failure, as commands report it.

#include <sys/types.h>

#include <string>

namespace host {

// The system's message for `code`, then " (os error N)", e.g.
// "No such file or directory (os error 2)". Any thread.
[[nodiscard]] std::string os_error(int code);

// os_error of the calling thread's errno.
[[nodiscard]] std::string last_os_error();

// What stands at a path that is there but is no regular file, for a file
// mode that is neither regular nor a directory: "the path names a named pipe,
// not a regular file", likewise a socket, a character or a block device.
[[nodiscard]] std::string not_a_regular_file(mode_t mode);

}  // namespace host
