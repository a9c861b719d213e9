#pragma once
// One GTK window filled by one web view showing a page of the application origin.

#include <webkit/webkit.h>

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/close_request.hpp"
#include "framework/context.hpp"
#include "framework/invoke.hpp"
#include "framework/page_reloads.hpp"
#include "framework/window.hpp"
#include "framework/gtk/caret_blink.hpp"
#include "framework/gtk/glib_ptr.hpp"

namespace framework {
class App;
}

namespace framework::gtk {

// The application's own origin; the page, its calls and the grant live here.
inline constexpr std::string_view app_scheme = "qorvex";
inline constexpr std::string_view app_origin = "qorvex://localhost";
// The event that carries files dragged onto a window from outside.
inline constexpr std::string_view drag_drop_event = "qorvex://drag-drop";

class Window final : public WebviewWindow, public std::enable_shared_from_this<Window> {
 public:
  // Main thread. `app` outlives the window (borrowed).
  [[nodiscard]] static std::expected<std::shared_ptr<Window>, std::string> create(
      App& app, WebKitWebContext* context, WebKitNetworkSession* session, const WindowConfig& definition);
  ~Window() override;

  [[nodiscard]] std::string_view label() const override { return label_; }
  void set_title(std::string_view title) override;
  std::expected<void, std::string> set_focus() override;

  // Main thread. Delivers a host event to the page when it listens to it.
  void emit(std::string_view event, const nlohmann::json& payload);
  // The page's event subscriptions; a new page starts with none.
  std::uint64_t listen(const std::string& event);
  void unlisten(const std::string& event);

  [[nodiscard]] WebKitWebView* view() const { return view_; }
  // Borrowed; null once the window has been destroyed.
  [[nodiscard]] GtkWindow* toplevel() const { return window_; }

 private:
  using ReplyPtr = owned_ptr<WebKitScriptMessageReply, webkit_script_message_reply_unref>;
  struct PendingReply {
    ReplyPtr reply;  // a boxed type, not a GObject
    g_object_ptr<JSCContext> context;
  };

  Window(App& app, std::string label) : app_(app), label_(std::move(label)) {}
  void on_message(JSCValue* message, WebKitScriptMessageReply* reply);
  void answer(std::uint64_t call_id, bool ok, std::string json);
  void on_load_changed(WebKitLoadEvent event);
  void on_web_process_terminated(WebKitWebProcessTerminationReason reason);
  void show_notice(const std::string& text);
  void on_close_request();
  void take(CloseRequest::Step step);
  void ask_page_to_close();
  void arm_close_deadline();
  void ask_user_to_wait();
  void dismiss_alert();
  void await_close_answer();
  void begin_closing();
  bool closing_step();
  void install_drop_target();
  void drag_moved(const GValue* paths, double x, double y);

  App& app_;  // borrowed, outlives the window
  std::string label_;
  GtkWindow* window_ = nullptr;     // owned by GTK's list of toplevels until destroyed
  WebKitWebView* view_ = nullptr;   // owned by window_
  GtkWidget* notice_ = nullptr;     // owned by window_: what the window says of its own page
  GtkWidget* notice_text_ = nullptr;  // owned by notice_
  GtkWindow* alert_ = nullptr;      // owned by GTK's toplevels while it shows; destroyed by us
  std::unique_ptr<CaretBlink> caret_blink_;  // released before window_
  std::string start_uri_;
  std::string committed_uri_;
  // A page whose process ended unasked is loaded again, within a limit.
  PageReloads reloads_;
  std::set<std::string, std::less<>> listened_;
  std::uint64_t next_listener_id_ = 1;

  // Replies still owed to the page, by call id; answered on the main thread only.
  std::uint64_t next_call_id_ = 1;
  std::map<std::uint64_t, PendingReply> pending_;

  // Closing: the page has its say first; once the window goes, the page says goodbye, then
  // the calls it started get a short while to finish.
  CloseRequest close_request_;
  bool closing_page_left_ = false;
  std::int64_t closing_deadline_ = 0;

  // The drag of files in progress over the view.
  struct Drag {
    bool positioned = false;  // a position is known
    bool entered = false;     // the page has been told of the drag
    bool dropped = false;
    double x = 0, y = 0;
  };
  Drag drag_;
};

}  // namespace framework::gtk
