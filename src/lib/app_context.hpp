#pragma once
// The application context of this program: its packaging (identity, window,
// policy, capability grant) and its embedded page, all compiled in.

#include "framework/context.hpp"

// Builds the context from the executable's own constant data. Reads no file,
// environment or clock. Throws framework::FatalError only if a built-in value
// does not parse, which a passing build rules out.
[[nodiscard]] framework::Context generated_context();

// The body of the start-up thread: the context, straight from the builder.
[[nodiscard]] framework::Context context_thread_main();

// Start-up, main thread: builds the context on its 8 MiB thread and waits for
// it. If the thread cannot be started or the build fails, writes the report
// to stderr and ends the process with exit code 101.
[[nodiscard]] framework::Context build_context_or_exit();
