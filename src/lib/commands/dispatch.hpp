#pragma once
// The host's command handler: picks one of its commands by exact name.

#include "framework/invoke.hpp"

namespace host {

// Window's thread. On a match, moves the call into one task on the runtime
// and returns true at once; otherwise leaves the call untouched and returns
// false, and the framework refuses it.
[[nodiscard]] bool dispatch_command(framework::Invoke& call);

}  // namespace host
