/*
 * Runs a context builder on its own pthread with a chosen stack size and turns the result into an
 * expected value. The caller keeps an Outcome on its stack, hands its address to the thread entry
 * and joins before reading it. The entry fills either the context or a failure text, and reports
 * each failure on stderr with the thread name, plus the raising place for FatalError. Creation
 * errors become spawn_failed with the system's message; a failed join or a builder out of memory
 * aborts the process.
 */
#include "framework/context_thread.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "framework/fatal_error.hpp"

namespace framework {

namespace {

constexpr const char* kThreadName = "create-context";  // at most 15 characters

// Shared between the context thread, which writes it once as its last act,
// and the joining thread, which reads it only after the join.
struct Outcome {
  ContextBuilder body;
  std::optional<Context> context;
  std::optional<std::string> failure;
};

void report_failure(const char* where_file, unsigned where_line, const char* message) {
  if (where_file) {
    std::fprintf(stderr, "thread '%s' failed at %s:%u:\n%s\n", kThreadName, where_file, where_line, message);
  } else {
    std::fprintf(stderr, "thread '%s' failed:\n%s\n", kThreadName, message);
  }
}

void* context_thread_entry(void* argument) {
  auto& outcome = *static_cast<Outcome*>(argument);
  pthread_setname_np(pthread_self(), kThreadName);
  try {
    outcome.context.emplace(outcome.body());
  } catch (const std::bad_alloc&) {
    // No failure outcome for exhausted memory: nothing sensible can follow.
    std::fputs("memory allocation failed while creating the application context\n", stderr);
    std::abort();
  } catch (const FatalError& e) {
    report_failure(e.where().file_name(), static_cast<unsigned>(e.where().line()), e.what());
    outcome.failure = e.what();
  } catch (const std::exception& e) {
    report_failure(nullptr, 0, e.what());
    outcome.failure = e.what();
  } catch (...) {
    report_failure(nullptr, 0, "unknown error");
    outcome.failure = "unknown error";
  }
  return nullptr;
}

// The message is strerror's text followed by the numeric code that the pthread call returned.
std::unexpected<ContextThreadFailure> spawn_failure(int error) {
  return std::unexpected(ContextThreadFailure{ContextThreadFailure::Kind::spawn_failed,
                                              std::string(std::strerror(error)) + " (os error " +
                                                  std::to_string(error) + ")"});
}

}  // namespace

std::expected<Context, ContextThreadFailure> build_context_on_thread(ContextBuilder body, std::size_t stack_size) {
  Outcome outcome{body, std::nullopt, std::nullopt};

  pthread_attr_t attributes;
  if (const int error = pthread_attr_init(&attributes)) return spawn_failure(error);
  pthread_t thread;
  int error = pthread_attr_setstacksize(&attributes, stack_size);
  if (!error) error = pthread_create(&thread, &attributes, context_thread_entry, &outcome);
  // The attributes are released whether or not creation succeeded; a created thread no longer
  // depends on them.
  pthread_attr_destroy(&attributes);
  if (error) return spawn_failure(error);

  // The join is the only synchronisation the outcome needs.
  if (const int join_error = pthread_join(thread, nullptr)) {
    // Without a successful join the thread may still be writing the outcome, so it cannot be read
    // and the process aborts instead.
    std::fprintf(stderr, "failed to join the context thread: %s\n", std::strerror(join_error));
    std::abort();
  }
  if (outcome.context) return std::move(*outcome.context);
  // Each handler in the entry sets the failure text, so "no context" is reached only if neither
  // field was set.
  return std::unexpected(ContextThreadFailure{ContextThreadFailure::Kind::build_failed,
                                              outcome.failure.value_or("no context")});
}

}  // namespace framework
