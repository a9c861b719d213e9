// Process entry of QORVEX Editor.

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "framework/fatal_error.hpp"
#include "lib/app/run.hpp"

namespace {

// A fatal error that reaches the entry is reported like any unrecoverable
// error of the main thread: thread name, place, message; exit code 101.
int main_entry() {
  // An error that escapes a callback of the event loop ends the process the same way.
  std::set_terminate([] {
    std::string what = "unknown error";
    try {
      if (auto current = std::current_exception()) std::rethrow_exception(current);
    } catch (const std::exception& error) {
      what = error.what();
    } catch (...) {
    }
    char thread[16] = "?";
    pthread_getname_np(pthread_self(), thread, sizeof thread);
    std::fprintf(stderr, "thread '%s' failed:\n%s\n", thread, what.c_str());
    std::fflush(nullptr);
    ::_exit(101);
  });
  try {
    host::run();
  } catch (const framework::FatalError& error) {
    std::fprintf(stderr, "thread 'main' failed at %s:%u:\n%s\n", error.where().file_name(),
                 static_cast<unsigned>(error.where().line()), error.what());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "thread 'main' failed:\n%s\n", error.what());
  }
  return 101;
}

}  // namespace

int main() { return main_entry(); }
