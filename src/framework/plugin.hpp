#pragma once
// A framework plugin: brings commands named "plugin:NAME|..." and page scripts.

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/context.hpp"
#include "framework/dialogs.hpp"
#include "framework/invoke.hpp"

namespace framework {

// What a plugin sees of the application while it is built. Main thread.
class PluginHost {
 public:
  virtual ~PluginHost() = default;
  [[nodiscard]] virtual const Context& context() const = 0;
  // The application as commands see it; lives as long as its plugins.
  [[nodiscard]] virtual AppHandle& app() = 0;
  // The same, for what may outlive the application (a dialog still open as it ends).
  [[nodiscard]] virtual std::weak_ptr<const AppHandle> weak_app() const = 0;
  // Makes `dialogs` the application's native dialogs (AppHandle::dialogs).
  virtual void set_dialogs(std::shared_ptr<Dialogs> dialogs) = 0;
};

class Plugin {
 public:
  virtual ~Plugin() = default;
  [[nodiscard]] virtual std::string_view name() const = 0;
  // Main thread, once, while the application is built, in registration order,
  // before any window exists.
  [[nodiscard]] virtual std::expected<void, std::string> initialize(PluginHost& /*host*/) { return {}; }
  // Scripts added to every page the windows load, before the page's own.
  [[nodiscard]] virtual std::vector<std::string_view> page_scripts() const { return {}; }
  // Main thread. `command` is the part after "|"; the grant has already allowed
  // the call. Returns false to leave the call untouched (the framework then
  // answers "not found").
  [[nodiscard]] virtual bool handle(std::string_view /*command*/, Invoke& /*call*/) { return false; }
};

}  // namespace framework
