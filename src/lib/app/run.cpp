#include "lib/app/run.hpp"

#include "app_context.hpp"
#include "framework/builder.hpp"
#include "framework/fatal_error.hpp"
#include "framework/plugins.hpp"
#include "framework/window.hpp"
#include "lib/commands/dispatch.hpp"
#include "lib/unsaved/unsaved_texts.hpp"

namespace host {

std::expected<void, std::string> setup_app(framework::AppHandle& /*app*/) { return {}; }

void focus_existing_window(framework::AppHandle& app, std::vector<std::string> /*args*/, std::string /*cwd*/) {
  auto window = app.webview_window("main");
  if (!window) {
    const auto all = app.webview_windows();
    if (all.empty()) return;
    window = all.front();
  }
  // A window that cannot take the focus is left as it is.
  (void)window->set_focus();
}

void run() {
  framework::Builder builder;
  builder.plugin(framework::single_instance_plugin(&focus_existing_window))
      .plugin(framework::opener_plugin({.open_links_on_click = true}))
      .plugin(framework::dialog_plugin())
      .plugin(framework::fs_plugin())
      .setup(&setup_app)
      .invoke_handler(&dispatch_command)
      // The one thing the host holds between requests: unsaved texts, in memory, for a page
      // whose process ends before they are saved.
      .page_keeper(std::make_shared<UnsavedTextsKeeper>());

  framework::Context context = build_context_or_exit();

  const std::string error = std::move(builder).run(std::move(context));
  throw framework::FatalError("error while running the application: " + error);
}

}  // namespace host
