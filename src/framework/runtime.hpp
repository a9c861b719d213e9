#pragma once
// The asynchronous runtime every page call runs on.

#include <asio/thread_pool.hpp>

namespace framework {

// Multi-threaded pool with one worker per logical processor, created on first
// use and alive until the process ends. Safe to call from any thread.
[[nodiscard]] asio::thread_pool& runtime();

}  // namespace framework
