/*
 * Function-local static pool; a hardware_concurrency of zero still gets one worker.
 */
#include "framework/runtime.hpp"

#include <thread>

namespace framework {

asio::thread_pool& runtime() {
  static asio::thread_pool pool{std::max(1u, std::thread::hardware_concurrency())};
  return pool;
}

}  // namespace framework
