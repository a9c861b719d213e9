#pragma once
// The running application: context, plugins, windows, and the routing of page calls.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/context.hpp"
#include "framework/dialogs.hpp"
#include "framework/invoke.hpp"
#include "framework/page_keeper.hpp"
#include "framework/plugin.hpp"
#include "framework/window.hpp"

namespace framework {

namespace gtk {
class Window;
}

class App final : public AppHandle, public PluginHost, public std::enable_shared_from_this<App> {
 public:
  App(Context context, std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler);
  ~App() override;

  // PluginHost
  [[nodiscard]] const Context& context() const override { return context_; }
  [[nodiscard]] AppHandle& app() override { return *this; }
  [[nodiscard]] std::weak_ptr<const AppHandle> weak_app() const override { return weak_from_this(); }
  // Main thread, while plugins are initialised.
  void set_dialogs(std::shared_ptr<Dialogs> dialogs) override;

  [[nodiscard]] const std::vector<std::unique_ptr<Plugin>>& plugins() const { return plugins_; }

  // AppHandle
  [[nodiscard]] std::expected<std::filesystem::path, std::string> app_config_dir() const override;
  [[nodiscard]] std::shared_ptr<Dialogs> dialogs() const override;
  [[nodiscard]] std::shared_ptr<WebviewWindow> webview_window(std::string_view label) const override;
  [[nodiscard]] std::vector<std::shared_ptr<WebviewWindow>> webview_windows() const override;

  // Main thread. Windows register themselves once shown and leave when closed;
  // when the last one leaves, `on_last_window_closed` runs.
  void add_window(std::shared_ptr<gtk::Window> window);
  void remove_window(std::string_view label);
  std::function<void()> on_last_window_closed;

  // Main thread: one call of the page in `window`; `reply` carries its one answer back.
  void route(gtk::Window& window, std::string command, InvokeBody body, Responder::Sink reply);

  // Main thread, before any window exists. What the application keeps of its pages' work.
  void set_page_keeper(std::shared_ptr<PageKeeper> keeper) { page_keeper_ = std::move(keeper); }
  // Null when the application keeps nothing. Main thread.
  [[nodiscard]] PageKeeper* page_keeper() const { return page_keeper_.get(); }

  // Calls taken but not yet answered, over all windows. Any thread.
  [[nodiscard]] int calls_in_flight() const { return in_flight_->load(); }

 private:
  bool route_framework_command(gtk::Window& window, std::string_view group, std::string_view name, Invoke& call);
  bool route_page_command(std::string_view name, Invoke& call);

  Context context_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  CommandHandler handler_;
  std::shared_ptr<Dialogs> dialogs_;
  std::shared_ptr<PageKeeper> page_keeper_;
  std::map<std::string, std::shared_ptr<gtk::Window>, std::less<>> windows_;
  std::shared_ptr<std::atomic<int>> in_flight_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace framework
