/*
 * Collects what Builder::run needs, and each setter returns the builder so calls chain. plugin
 * appends, which keeps plugins in registration order, while setup, invoke_handler and page_keeper
 * replace any earlier value.
 */
#include "framework/builder.hpp"

namespace framework {

Builder::Builder() = default;
Builder::~Builder() = default;
Builder::Builder(Builder&&) noexcept = default;
Builder& Builder::operator=(Builder&&) noexcept = default;

Builder& Builder::plugin(std::unique_ptr<Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

Builder& Builder::invoke_handler(CommandHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

Builder& Builder::page_keeper(std::shared_ptr<PageKeeper> keeper) {
  page_keeper_ = std::move(keeper);
  return *this;
}

}  // namespace framework
