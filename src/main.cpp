// Process entry of QORVEX Editor.

#include <cstdio>
#include <exception>

#include "framework/fatal_error.hpp"
#include "lib/app/run.hpp"

namespace {

// A fatal error that reaches the entry is reported like any unrecoverable
// error of the main thread: thread name, place, message; exit code 101.
int main_entry() {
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
