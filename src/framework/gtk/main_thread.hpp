#pragma once
// The one way work crosses from other threads to the main loop.

#include <functional>

namespace framework::gtk {

// Any thread. Queues `work` to run on the main loop; false (and `work`
// destroyed here, uncalled) once the loop has ended.
bool run_on_main(std::move_only_function<void()> work);

// Main thread: marks the loop as running or ended.
void set_main_loop_running(bool running);

}  // namespace framework::gtk
