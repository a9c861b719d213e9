// Building and running the application on the main thread.

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "framework/builder.hpp"
#include "framework/gtk/app.hpp"
#include "framework/gtk/gl_probe.hpp"
#include "framework/gtk/main_thread.hpp"
#include "framework/gtk/web_context.hpp"
#include "framework/gtk/window.hpp"
#include "framework/web_process_tuning.hpp"

namespace framework {
namespace {

[[noreturn]] void end_process(int code) {
  // Worker tasks may still hold runtime objects; the process ends without
  // running static destructors under them, after the output is flushed.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  ::_exit(code);
}

[[noreturn]] void fail_setup(const std::string& error) {
  std::cerr << "Failed to setup app: " << error << std::endl;
  end_process(101);
}

}  // namespace

std::string Builder::run(Context context) && {
  auto app = std::make_shared<App>(std::move(context), std::move(plugins_), std::move(handler_));
  app->set_page_keeper(std::move(page_keeper_));
  for (const auto& plugin : app->plugins()) {
    if (auto initialised = plugin->initialize(*app); !initialised) {
      return "plugin " + std::string(plugin->name()) + ": " + initialised.error();
    }
  }

  tune_web_processes();  // before GTK starts its threads; web processes inherit it
  if (!gtk_init_check()) fail_setup("cannot open the display");
  gtk::keep_frame_buffers();
  // The desktop entry, its window class and its theme icon all go by the package name.
  const std::string& package_name = app->context().config.package.package_name;
  g_set_prgname(package_name.c_str());
  gtk_window_set_default_icon_name(package_name.c_str());
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  app->on_last_window_closed = [loop] { g_main_loop_quit(loop); };
  gtk::WebEnvironment web = gtk::create_web_environment(*app);

  struct Ready {
    App* app;
    gtk::WebEnvironment* web;
    SetupHook* setup;
  } ready{app.get(), &web, &setup_};
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        const auto& ready = *static_cast<Ready*>(data);
        for (const auto& definition : ready.app->context().config.windows) {
          auto window = gtk::Window::create(*ready.app, ready.web->context.get(), ready.web->session.get(), definition);
          if (!window) fail_setup(window.error());
          ready.app->add_window(std::move(*window));
        }
        if (*ready.setup) {
          if (auto done = (*ready.setup)(*ready.app); !done) fail_setup(done.error());
        }
        return G_SOURCE_REMOVE;
      },
      &ready, nullptr);

  gtk::set_main_loop_running(true);
  g_main_loop_run(loop);
  gtk::set_main_loop_running(false);
  end_process(0);
}

}  // namespace framework
