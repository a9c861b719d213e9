/*
 * Assembles the program's context from compiled-in configuration, capability grant and page
 * assets, and runs that assembly on its own start-up thread. A built-in value that is missing or
 * does not parse becomes framework::FatalError. build_context_or_exit turns a thread that cannot
 * start, or a build that fails, into a message on stderr and exit code 101.
 */
#include "app_context.hpp"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "embedded_assets.hpp"
#include "framework/context_thread.hpp"
#include "framework/fatal_error.hpp"

namespace {

constexpr int kStartUpFailure = 101;

std::string_view built_in(std::string_view name) {
  const auto text = embedded::config_file(name);
  if (!text) throw framework::FatalError("no built-in configuration file " + std::string(name));
  return *text;
}

framework::CapabilityGrant built_in_grant() {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(built_in("capabilities/main.json"));
  } catch (const nlohmann::json::exception& e) {
    throw framework::FatalError(std::string("invalid built-in capability: ") + e.what());
  }
  auto grant = framework::resolve_capability(document);
  if (!grant) throw framework::FatalError(grant.error());
  return std::move(*grant);
}

}  // namespace

framework::Context generated_context() {
  auto config = framework::parse_app_config(built_in("app.json"));
  if (!config) throw framework::FatalError(config.error());
  return framework::Context{std::move(*config), built_in_grant(), embedded::page_assets()};
}

framework::Context context_thread_main() { return generated_context(); }

framework::Context build_context_or_exit() {
  auto context = framework::build_context_on_thread(context_thread_main);
  if (context) return std::move(*context);
  switch (context.error().kind) {
    case framework::ContextThreadFailure::Kind::spawn_failed:
      std::fprintf(stderr, "thread 'main' failed:\nunable to create thread with 8MiB stack: %s\n",
                   context.error().message.c_str());
      std::exit(kStartUpFailure);
    case framework::ContextThreadFailure::Kind::build_failed:
      // The context thread has already reported where and why.
      std::fputs("the generated application context panicked during creation\n", stderr);
      std::fflush(stderr);
      // _Exit skips atexit handlers and static destructors, so the explicit flush just before it
      // is what gets the message out.
      std::_Exit(kStartUpFailure);
  }
  // Reached only if the error kind is neither of the two enumerators handled above.
  std::abort();
}
