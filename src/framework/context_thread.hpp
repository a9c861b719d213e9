#pragma once
// Building the application context on a thread of its own with a large stack,
// so that the main thread's smaller stack never limits the builder.

#include <cstddef>
#include <expected>
#include <string>

#include "framework/context.hpp"

namespace framework {

inline constexpr std::size_t kContextThreadStackSize = 8 * 1024 * 1024;

struct ContextThreadFailure {
  enum class Kind {
    spawn_failed,  // the thread could not be created; `message` is the system's error
    build_failed,  // the builder raised a fatal error (already reported on stderr)
  };
  Kind kind;
  std::string message;
};

// The thread's body: takes nothing, captures nothing, returns the context.
using ContextBuilder = Context (*)();

// Runs `body` on a new thread with `stack_size` bytes of stack and waits for
// it. The outcome is read only after the join: the finished context, or the
// failure, never part of a context. A fatal error raised by `body` is reported
// on stderr (thread name, place, message) and becomes `build_failed`; running
// out of memory ends the process. Call from the main thread during start-up.
[[nodiscard]] std::expected<Context, ContextThreadFailure> build_context_on_thread(
    ContextBuilder body, std::size_t stack_size = kContextThreadStackSize);

}  // namespace framework
