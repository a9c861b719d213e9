#pragma once
// The web context every window shares: the application scheme serving the
// asset table, and (in test builds only) WebDriver automation.

#include <webkit/webkit.h>

#include "framework/gtk/glib_ptr.hpp"

namespace framework {
class App;
}

namespace framework::gtk {

struct WebEnvironment {
  g_object_ptr<WebKitWebContext> context;
  g_object_ptr<WebKitNetworkSession> session;
};

// Main thread, after GTK is initialised. `app` outlives the context (borrowed).
[[nodiscard]] WebEnvironment create_web_environment(App& app);

}  // namespace framework::gtk
