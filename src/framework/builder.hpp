#pragma once
// Assembles and runs the application: plugins, setup hook, command handler.

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/context.hpp"
#include "framework/invoke.hpp"
#include "framework/page_keeper.hpp"
#include "framework/plugin.hpp"

namespace framework {

// Receives the application once the event loop runs and the windows exist.
using SetupHook = std::function<std::expected<void, std::string>(AppHandle& app)>;

class Builder {
 public:
  Builder();
  ~Builder();
  Builder(Builder&&) noexcept;
  Builder& operator=(Builder&&) noexcept;

  Builder& plugin(std::unique_ptr<Plugin> plugin);
  Builder& setup(SetupHook hook);
  Builder& invoke_handler(CommandHandler handler);
  // What the application keeps of its page's work across the page's process ending.
  Builder& page_keeper(std::shared_ptr<PageKeeper> keeper);

  // Main thread. Builds the application and runs its event loop. Does not
  // return while the application lives: the process ends with 0 when the last
  // window closes (or a plugin handed over to a running instance), and with 101
  // after "Failed to setup app: ..." when a window cannot be made. Returns only
  // the error of a failed build.
  [[nodiscard]] std::string run(Context context) &&;

 private:
  std::vector<std::unique_ptr<Plugin>> plugins_;
  SetupHook setup_;
  CommandHandler handler_;
  std::shared_ptr<PageKeeper> page_keeper_;
};

}  // namespace framework
