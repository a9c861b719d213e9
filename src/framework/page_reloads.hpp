#pragma once
// Whether a page whose process ended unasked is loaded again. A page that brings its process
// down again at once would only do so again and again, so the third end within a minute stops
// the reloading. Main thread only.

#include <chrono>
#include <deque>

namespace framework {

inline constexpr int page_reloads_limit = 3;
inline constexpr std::chrono::seconds page_reloads_window{60};

class PageReloads {
 public:
  using Clock = std::chrono::steady_clock;

  // The page's process ended at `now`: true when the page is to be loaded again.
  [[nodiscard]] bool ended(Clock::time_point now);
  // Reloading has stopped for good.
  [[nodiscard]] bool given_up() const { return given_up_; }

 private:
  std::deque<Clock::time_point> ends_;  // within the last window, oldest first
  bool given_up_ = false;
};

}  // namespace framework
