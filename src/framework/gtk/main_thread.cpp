/*
 * Queues work from any thread onto the default main context, where it runs once and is then freed;
 * a flag set by the main thread refuses work once the loop has ended.
 */
#include "framework/gtk/main_thread.hpp"

#include <glib.h>

#include <atomic>

namespace framework::gtk {
namespace {

std::atomic<bool> loop_running{false};
using Work = std::move_only_function<void()>;

}  // namespace

bool run_on_main(Work work) {
  if (!loop_running.load()) return false;
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) {
        (*static_cast<Work*>(data))();
        // Runs once; the destroy notify passed below then deletes the heap copy of the work.
        return G_SOURCE_REMOVE;
      },
      new Work(std::move(work)), [](gpointer data) { delete static_cast<Work*>(data); });
  return true;
}

void set_main_loop_running(bool running) { loop_running.store(running); }

}  // namespace framework::gtk
