/*
 * Keeps process-end times inside a sliding window; reaching page_reloads_limit ends there stops
 * reloading for good.
 */
#include "framework/page_reloads.hpp"

namespace framework {

bool PageReloads::ended(Clock::time_point now) {
  if (given_up_) return false;
  while (!ends_.empty() && now - ends_.front() >= page_reloads_window) ends_.pop_front();
  ends_.push_back(now);
  given_up_ = static_cast<int>(ends_.size()) >= page_reloads_limit;
  return !given_up_;
}

}  // namespace framework
