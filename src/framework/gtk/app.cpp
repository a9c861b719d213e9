/*
 * Runs the application on GTK: it owns the context, the plugins and a label-keyed window map, and
 * routes each page call. route wraps the reply in a Responder holding an InFlight token, so the
 * shared counter stays raised until that responder is destroyed. Plain commands go to the
 * application's handler. "plugin:GROUP|COMMAND" calls are first checked against the capability
 * grant. They are then tried on the built-in window, event and page commands, and finally on
 * plugins whose name equals the group. Removing the last window fires on_last_window_closed.
 */
#include "framework/gtk/app.hpp"

#include "framework/app_paths.hpp"
#include "framework/gtk/window.hpp"

namespace framework {
namespace {

// Counts a call as in flight for as long as its responder can still answer.
class InFlight {
 public:
  // The counter is shared so that a token can outlive the App; construction raises it and
  // destruction lowers it.
  explicit InFlight(std::shared_ptr<std::atomic<int>> counter) : counter_(std::move(counter)) { ++*counter_; }
  ~InFlight() { --*counter_; }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

 private:
  std::shared_ptr<std::atomic<int>> counter_;
};

}  // namespace

App::App(Context context, std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler)
    : context_(std::move(context)), plugins_(std::move(plugins)), handler_(std::move(handler)) {}

App::~App() = default;

std::expected<std::filesystem::path, std::string> App::app_config_dir() const {
  return framework::app_config_dir(context_.config.package.identifier);
}

std::shared_ptr<Dialogs> App::dialogs() const { return dialogs_; }

void App::set_dialogs(std::shared_ptr<Dialogs> dialogs) { dialogs_ = std::move(dialogs); }

std::shared_ptr<WebviewWindow> App::webview_window(std::string_view label) const {
  const auto found = windows_.find(label);
  return found == windows_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<WebviewWindow>> App::webview_windows() const {
  std::vector<std::shared_ptr<WebviewWindow>> all;
  for (const auto& [label, window] : windows_) all.push_back(window);
  return all;
}

void App::add_window(std::shared_ptr<gtk::Window> window) {
  const std::string label(window->label());
  // A window whose label is already registered replaces the earlier one.
  windows_.insert_or_assign(label, std::move(window));
}

void App::remove_window(std::string_view label) {
  if (const auto found = windows_.find(label); found != windows_.end()) windows_.erase(found);
  // This also fires when the label was unknown, as long as the map ends up empty.
  if (windows_.empty() && on_last_window_closed) on_last_window_closed();
}

void App::route(gtk::Window& window, std::string command, InvokeBody body, Responder::Sink reply) {
  auto token = std::make_shared<InFlight>(in_flight_);
  Invoke call{command, std::move(body), shared_from_this(),
              Responder([token = std::move(token), reply = std::move(reply)](bool ok, std::string json) {
                reply(ok, std::move(json));
              })};
  constexpr std::string_view plugin_prefix = "plugin:";
  if (!command.starts_with(plugin_prefix)) {
    // The application's own commands are never checked against the grant.
    if (handler_ && handler_(call)) return;
    call.responder.reject("Command " + command + " not found");
    return;
  }
  // Calls reach here only from pages of the application origin (the window refuses others).
  if (auto allowed = check_command(context_.grant, command, window.label(), true); !allowed) {
    call.responder.reject(allowed.error());
    return;
  }
  const std::string_view rest = std::string_view(command).substr(plugin_prefix.size());
  const std::size_t bar = rest.find('|');
  // Without a '|' no group can match, so the call falls through to "not found".
  if (bar != std::string_view::npos) {
    const std::string_view group = rest.substr(0, bar), name = rest.substr(bar + 1);
    if (route_framework_command(window, group, name, call)) return;
    for (const auto& plugin : plugins_) {
      // A plugin can carry the group name yet decline the command, in which case later plugins are
      // still tried.
      if (plugin->name() == group && plugin->handle(name, call)) return;
    }
  }
  call.responder.reject("Command " + command + " not found");
}

bool App::route_framework_command(gtk::Window& window, std::string_view group, std::string_view name, Invoke& call) {
  if (group == "window" && name == "set_title") {
    const auto label = string_arg(call, "label"), value = string_arg(call, "value");
    if (!value) {
      call.responder.reject("invalid args `value` for command `set_title`: expected a string");
      return true;
    }
    // A missing label is treated like an unknown one; no default window is chosen.
    const auto target = label ? webview_window(*label) : nullptr;
    if (!target) {
      call.responder.reject("window not found");
      return true;
    }
    target->set_title(*value);
    call.responder.resolve(nullptr);
    return true;
  }
  if (group == "event" && (name == "listen" || name == "unlisten")) {
    const auto event = string_arg(call, "event");
    if (!event) {
      call.responder.reject("invalid args `event` for command `" + std::string(name) + "`: expected a string");
      return true;
    }
    if (name == "listen") {
      // listen resolves with whatever the window returns for the subscription, and unlisten
      // resolves with null.
      call.responder.resolve(window.listen(*event));
    } else {
      window.unlisten(*event);
      call.responder.resolve(nullptr);
    }
    return true;
  }
  if (group == "page") return route_page_command(name, call);
  return false;
}

bool App::route_page_command(std::string_view name, Invoke& call) {
  if (name != "keep" && name != "forget" && name != "kept") return false;
  if (name == "kept") {
    call.responder.resolve(page_keeper_ ? page_keeper_->kept() : nlohmann::json::array());
    return true;
  }
  auto* args = std::get_if<nlohmann::json>(&call.body);
  if (!args) {
    call.responder.reject("invalid args for command `" + std::string(name) + "`: expected JSON");
    return true;
  }
  // An application that keeps nothing takes the handover and lets it go.
  std::expected<void, std::string> done;
  // done starts as success, so without a keeper both commands resolve with null. keep takes the
  // arguments by move, while forget only reads them.
  if (page_keeper_) done = name == "keep" ? page_keeper_->keep(std::move(*args)) : page_keeper_->forget(*args);
  if (done) {
    call.responder.resolve(nullptr);
  } else {
    call.responder.reject(done.error());
  }
  return true;
}

}  // namespace framework
