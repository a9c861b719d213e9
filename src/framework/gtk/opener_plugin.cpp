// Opens URLs and reveals files with the system's own handlers.

#include <gio/gio.h>

#include "framework/gtk/glib_ptr.hpp"
#include "framework/gtk/page_scripts.hpp"
#include "framework/plugins.hpp"
#include "framework/web_process_tuning.hpp"

namespace framework {
namespace {

using gtk::g_error_ptr;
using gtk::g_object_ptr;
using gtk::g_str_ptr;

// Answers the call once the system handler has been started (or failed to). The handler gets
// the user's environment, without the engine options meant for this program's web processes.
void launch_uri(const std::string& uri, Responder responder) {
  // A launch context of its own, so the variables below are removed only from the launched
  // handler's environment, never from this process.
  const auto context = g_object_ptr<GAppLaunchContext>::adopt(g_app_launch_context_new());
  for (const std::string_view name : variables_for_web_processes_only()) {
    g_app_launch_context_unsetenv(context.get(), std::string(name).c_str());
  }
  // The responder moves to the heap as callback data; the callback takes it back into a
  // unique_ptr, so it is freed after answering on either outcome.
  g_app_info_launch_default_for_uri_async(
      uri.c_str(), context.get(), nullptr,
      +[](GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Responder> responder(static_cast<Responder*>(data));
        GError* raw = nullptr;
        if (g_app_info_launch_default_for_uri_finish(result, &raw)) {
          responder->resolve(nullptr);
        } else {
          g_error_ptr error(raw);
          // A false finish sets the GError, so its message becomes the rejection text and the
          // error is freed with the guard.
          responder->reject(error->message);
        }
      },
      new Responder(std::move(responder)));
}

class OpenerPlugin final : public Plugin {
 public:
  explicit OpenerPlugin(OpenerOptions options) : options_(options) {}

  std::string_view name() const override { return "opener"; }

  std::expected<void, std::string> initialize(PluginHost& host) override {
    host_ = &host;
    return {};
  }

  std::vector<std::string_view> page_scripts() const override {
    // The link-click script goes into pages only when the options ask for it; otherwise this
    // plugin adds no script at all.
    if (!options_.open_links_on_click) return {};
    return {gtk::page_scripts::link_click()};
  }

  bool handle(std::string_view command, Invoke& call) override {
    if (command == "open_url") {
      const auto url = string_arg(call, "url");
      if (!url) {
        call.responder.reject("invalid args `url` for command `open_url`: expected a string");
      } else if (!url_in_opener_scope(host_->context().grant, *url)) {
        call.responder.reject("Not allowed to open url " + *url);
      } else {
        launch_uri(*url, std::move(call.responder));
      }
      // True claims the command even when it was rejected; false at the end means this plugin did
      // not handle it.
      return true;
    }
    if (command == "reveal_item_in_dir") {
      const auto path = string_arg(call, "path");
      if (!path) {
        call.responder.reject("invalid args `path` for command `reveal_item_in_dir`: expected a string");
      } else {
        reveal(*path, std::move(call.responder));
      }
      return true;
    }
    return false;
  }

 private:
  // The file manager's own "show this item" where one answers on the session
  // bus; otherwise the folder that holds the item is opened.
  static void reveal(const std::string& path, Responder responder) {
    auto file = g_object_ptr<GFile>::adopt(g_file_new_for_path(path.c_str()));
    // For a path with no parent, such as "/", this is null and the folder URI below falls back to
    // the item's own URI.
    auto parent = g_object_ptr<GFile>::adopt(g_file_get_parent(file.get()));
    auto* pending = new Reveal{std::move(responder), g_str_ptr{g_file_get_uri(file.get())},
                               g_str_ptr{g_file_get_uri(parent ? parent.get() : file.get())}};
    // The Reveal is owned by whichever callback runs next: each takes it into a unique_ptr and
    // either ends with it or passes it on through release.
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, &OpenerPlugin::on_bus, pending);
  }

  struct Reveal {
    Responder responder;
    g_str_ptr item_uri;
    g_str_ptr folder_uri;
  };

  static void on_bus(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Reveal> pending(static_cast<Reveal*>(data));
    auto bus = g_object_ptr<GDBusConnection>::adopt(g_bus_get_finish(result, nullptr));
    // Without a session bus the folder is opened instead, and that launch answers the responder.
    if (!bus) return launch_uri(pending->folder_uri.get(), std::move(pending->responder));
    // ShowItems takes an array of URIs and a startup id; the array holds only the item,
    // null-terminated for the ^as format, and the startup id is empty.
    const char* uris[] = {pending->item_uri.get(), nullptr};
    // Waits at most 5000 ms for the file manager to answer before the call fails.
    g_dbus_connection_call(bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                           "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &OpenerPlugin::on_shown, pending.release());
  }

  static void on_shown(GObject* bus, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Reveal> pending(static_cast<Reveal*>(data));
    const gtk::owned_ptr<GVariant, g_variant_unref> reply(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr));
    // Any call failure, such as no owner of that bus name or the timeout, falls back to opening
    // the folder.
    if (!reply) return launch_uri(pending->folder_uri.get(), std::move(pending->responder));
    pending->responder.resolve(nullptr);
  }

  OpenerOptions options_;
  const PluginHost* host_ = nullptr;  // borrowed; the application owns this plugin
};

}  // namespace

std::unique_ptr<Plugin> opener_plugin(OpenerOptions options) { return std::make_unique<OpenerPlugin>(options); }

}  // namespace framework
