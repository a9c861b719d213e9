#pragma once
// A framework plugin: brings commands named "plugin:NAME|..." and page scripts.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "framework/invoke.hpp"

namespace framework {

class App;  // the running application; private to the window layer

class Plugin {
 public:
  virtual ~Plugin() = default;
  [[nodiscard]] virtual std::string_view name() const = 0;
  // Main thread, once, while the application is built, in registration order,
  // before any window exists.
  [[nodiscard]] virtual std::expected<void, std::string> initialize(App& /*app*/) { return {}; }
  // Scripts added to every page the windows load, before the page's own.
  [[nodiscard]] virtual std::vector<std::string_view> page_scripts() const { return {}; }
  // Main thread. `command` is the part after "|"; the grant has already allowed
  // the call. Returns false to leave the call untouched (the framework then
  // answers "not found").
  [[nodiscard]] virtual bool handle(std::string_view /*command*/, Invoke& /*call*/) { return false; }
};

}  // namespace framework
