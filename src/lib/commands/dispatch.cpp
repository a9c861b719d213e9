#include "lib/commands/dispatch.hpp"

#include <asio/post.hpp>

#include "framework/runtime.hpp"

namespace host {

bool dispatch_command(framework::Invoke& call) {
  if (call.command != "rebuild_native_menu") return false;
  asio::post(framework::runtime(), [call = std::move(call)]() mutable {
    call.responder.resolve(nullptr);
  });
  return true;
}

}  // namespace host
