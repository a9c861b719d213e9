#include "framework/gtk/window.hpp"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

#include <malloc.h>

#include <chrono>

#include "framework/gtk/app.hpp"
#include "framework/gtk/gl_probe.hpp"
#include "framework/gtk/main_thread.hpp"
#include "framework/gtk/page_scripts.hpp"
#include "framework/utf8.hpp"
#include "framework/window_notices.hpp"

namespace framework::gtk {
namespace {

constexpr const char* message_handler = "qorvex";
constexpr const char* leave_script = "window.__qorvexIpc && window.__qorvexIpc.__leave()";
// The page's say on closing: true, false, or "asking" while it asks its user, who answers later.
constexpr const char* close_question_script = "return window.__qorvexIpc ? window.__qorvexIpc.__closeRequested() : true;";
constexpr const char* close_answer_script = "return window.__qorvexIpc ? window.__qorvexIpc.__closeAnswer() : true;";
// How long closing waits for the page to unload and for started calls to answer.
constexpr std::int64_t closing_bound_us = 3'000'000;
// The answers of the question asked when the page does not reply to closing.
constexpr int wait_response = 1;
constexpr int close_response = 2;

bool is_app_uri(std::string_view uri) {
  return uri.starts_with(app_origin) && (uri.size() == app_origin.size() || uri[app_origin.size()] == '/');
}

nlohmann::json file_list_paths(const GValue* value) {
  nlohmann::json paths = nlohmann::json::array();
  if (!value || !G_VALUE_HOLDS(value, GDK_TYPE_FILE_LIST)) return paths;
  auto* list = static_cast<GdkFileList*>(g_value_get_boxed(value));
  const owned_ptr<GSList, g_slist_free> files(gdk_file_list_get_files(list));  // the list only, not its files
  for (GSList* item = files.get(); item; item = item->next) {
    if (g_str_ptr path{g_file_get_path(G_FILE(item->data))}) paths.push_back(utf8_lossy(path.get()));
  }
  return paths;
}

nlohmann::json position(double x, double y) { return {{"x", x}, {"y", y}}; }

using WeakWindow = std::weak_ptr<Window>;

// Connects a handler that receives the window weakly; the signal's destroy
// notify frees the reference, so a handler never outlives its connection.
void connect(gpointer instance, const char* signal, GCallback handler, const WeakWindow& window) {
  g_signal_connect_data(instance, signal, handler, new WeakWindow(window),
                        [](gpointer data, GClosure*) { delete static_cast<WeakWindow*>(data); }, G_CONNECT_DEFAULT);
}

std::shared_ptr<Window> lock(gpointer data) { return static_cast<WeakWindow*>(data)->lock(); }

// The web view turns key presses into editing commands through a text view of its own, one of
// its children that nobody sees. Editable, that view takes in every typed character and blinks
// its caret for the blink timeout after each one, through a tick callback: the window's frame
// clock then runs at every refresh, and each update the page paints waits for the next tick.
// Read-only it blinks nothing and still emits the key bindings the web view listens for.
void stop_key_binding_caret(WebKitWebView* view) {
  for (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(view)); child;
       child = gtk_widget_get_next_sibling(child)) {
    if (GTK_IS_TEXT_VIEW(child)) gtk_text_view_set_editable(GTK_TEXT_VIEW(child), FALSE);
  }
}

// What the page's script gave back: a yes or a no, "asking", or nothing usable.
CloseRequest::Reply close_reply(WebKitWebView* view, GAsyncResult* result) {
  GError* raw = nullptr;
  auto value = g_object_ptr<JSCValue>::adopt(webkit_web_view_call_async_javascript_function_finish(view, result, &raw));
  const g_error_ptr error(raw);
  if (!value) return CloseRequest::Reply::failed;
  if (jsc_value_is_boolean(value.get()))
    return jsc_value_to_boolean(value.get()) ? CloseRequest::Reply::close : CloseRequest::Reply::stay;
  if (jsc_value_is_string(value.get())) {
    const g_str_ptr text{jsc_value_to_string(value.get())};
    if (std::string_view(text.get()) == "asking") return CloseRequest::Reply::asking;
  }
  return CloseRequest::Reply::failed;
}

}  // namespace

std::expected<std::shared_ptr<Window>, std::string> Window::create(App& app, WebKitWebContext* context,
                                                                   WebKitNetworkSession* session,
                                                                   const WindowConfig& definition) {
  auto self = std::shared_ptr<Window>(new Window(app, definition.label));

  auto content = g_object_ptr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  const std::string own_pages = std::string(app_origin) + "/*";
  const char* allow_list[] = {own_pages.c_str(), nullptr};
  auto add_script = [&](std::string_view source) {
    const std::string text(source);
    const owned_ptr<WebKitUserScript, webkit_user_script_unref> script(
        webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr));
    webkit_user_content_manager_add_script(content.get(), script.get());
  };
  add_script(page_scripts::bridge());
  for (const auto& plugin : app.plugins()) {
    for (const auto script : plugin->page_scripts()) add_script(script);
  }
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(content.get(), message_handler,
                                                                               nullptr)) {
    return std::unexpected("the request channel could not be registered");
  }
  const WeakWindow weak = self;
  connect(content.get(), "script-message-with-reply-received::qorvex",
          G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                         gpointer data) -> gboolean {
            if (auto window = lock(data)) window->on_message(message, reply);
            return TRUE;
          }),
          weak);

  auto settings = g_object_ptr<WebKitSettings>::adopt(webkit_settings_new());
  webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings.get(), TRUE);
  // Where OpenGL is the CPU's, compositing the page through it costs more than painting it
  // directly: measured here, the editor is ready sooner, its web process holds about 140 MiB
  // less, and key presses paint no later. The window itself is still drawn through GL: its
  // cairo renderer draws the whole window again on the main thread at every update, longer than
  // the time between the keys of a held key.
  if (gl_renders_in_software()) {
    webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  // A WebDriver session can only drive a view made for automation; only test builds make one.
#ifdef QORVEX_AUTOMATION
  const gboolean automation = TRUE;
#else
  const gboolean automation = FALSE;
#endif
  self->view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "network-session", session,
                                             "user-content-manager", content.get(), "settings", settings.get(),
                                             "is-controlled-by-automation", automation, nullptr));
  if (!self->view_) return std::unexpected("the web view could not be created");
  stop_key_binding_caret(self->view_);

  self->window_ = GTK_WINDOW(gtk_window_new());
  gtk_window_set_title(self->window_, definition.title.c_str());
  gtk_window_set_default_size(self->window_, static_cast<int>(definition.width), static_cast<int>(definition.height));
  gtk_window_set_resizable(self->window_, definition.resizable);
  gtk_window_set_decorated(self->window_, definition.decorations);
  // Above the view, hidden until needed: what the window says when its page cannot.
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  self->notice_ = gtk_info_bar_new();
  gtk_info_bar_set_message_type(GTK_INFO_BAR(self->notice_), GTK_MESSAGE_WARNING);
  gtk_info_bar_set_show_close_button(GTK_INFO_BAR(self->notice_), TRUE);
  self->notice_text_ = gtk_label_new(nullptr);
  gtk_label_set_wrap(GTK_LABEL(self->notice_text_), TRUE);
  gtk_label_set_xalign(GTK_LABEL(self->notice_text_), 0);
  gtk_widget_set_hexpand(self->notice_text_, TRUE);
  gtk_info_bar_add_child(GTK_INFO_BAR(self->notice_), self->notice_text_);
  gtk_widget_set_visible(self->notice_, FALSE);
  g_signal_connect(self->notice_, "response",
                   G_CALLBACK(+[](GtkInfoBar* bar, int, gpointer) { gtk_widget_set_visible(GTK_WIDGET(bar), FALSE); }),
                   nullptr);
  gtk_box_append(GTK_BOX(column), self->notice_);
  gtk_widget_set_vexpand(GTK_WIDGET(self->view_), TRUE);
  gtk_box_append(GTK_BOX(column), GTK_WIDGET(self->view_));
  gtk_window_set_child(self->window_, column);
  g_object_ref(self->window_);
  // Start-up and every burst of typing leave the window's heap with tens of MiB freed but still
  // held (decoded assets, frames of the page); the allocator gives them back only when asked.
  // Once the window has gone quiet nothing is waiting on the main thread, so ask then.
  self->caret_blink_ = std::make_unique<CaretBlink>(self->window_, [] { malloc_trim(0); });
  // WebKitGTK binds no zoom keys of its own, so with zoom hot keys off Ctrl+= and
  // Ctrl+- reach the page as plain key presses; nothing to switch off.

  connect(self->view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
            if (auto window = lock(data)) window->on_load_changed(event);
          }),
          weak);
  connect(self->view_, "web-process-terminated",
          G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
            if (auto window = lock(data)) window->on_web_process_terminated(reason);
          }),
          weak);
  // A script's window.close() or the automation driver closing the browsing context: the
  // page's own decision, so it is not asked again (a browser does not ask before either).
  connect(self->view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer data) {
            if (auto window = lock(data)) window->take(window->close_request_.forced());
          }),
          weak);
  // The user closing the window: the page may ask about unsaved work first.
  connect(self->window_, "close-request", G_CALLBACK(+[](GtkWindow*, gpointer data) -> gboolean {
            auto window = lock(data);
            if (window) window->on_close_request();
            return window ? TRUE : FALSE;
          }),
          weak);

  if (definition.drag_drop_enabled) self->install_drop_target();

  self->start_uri_ = std::string(app_origin) + "/" + definition.url;
  webkit_web_view_load_uri(self->view_, self->start_uri_.c_str());
  if (definition.visible) {
    if (definition.focus) gtk_widget_grab_focus(GTK_WIDGET(self->view_));
    gtk_window_present(self->window_);
  }
  return self;
}

Window::~Window() {
  dismiss_alert();
  caret_blink_.reset();
  if (window_) {
    const auto held = g_object_ptr<GtkWindow>::adopt(window_);  // the reference taken at creation
    gtk_window_destroy(window_);
  }
}

void Window::set_title(std::string_view title) {
  const std::string text(title);
  gtk_window_set_title(window_, text.c_str());
}

std::expected<void, std::string> Window::set_focus() {
  if (!gtk_widget_get_visible(GTK_WIDGET(window_))) return {};
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window_));
  if (surface && GDK_IS_TOPLEVEL(surface) &&
      (gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED)) {
    return {};  // focusing never restores a minimised window
  }
  // GTK stamps a plain present with the last input this window saw, and X
  // ignores a focus change older than the current one, so a window the user
  // left would never come back. The request happens now, on the user's behalf
  // (they started the program again), so it carries the server's time.
  guint32 now = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
  if (surface && GDK_IS_X11_SURFACE(surface)) now = gdk_x11_get_server_time(surface);
#endif
  gtk_window_present_with_time(window_, now);
  return {};
}

void Window::emit(std::string_view event, const nlohmann::json& payload) {
  if (!listened_.contains(event) || close_request_.closing()) return;
  // Both values go through the JSON writer, so no text of theirs can run as code.
  const std::string script = "window.__qorvexIpc&&window.__qorvexIpc.__emit(" + nlohmann::json(event).dump() + "," +
                             payload.dump() + ")";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

std::uint64_t Window::listen(const std::string& event) {
  listened_.insert(event);
  return next_listener_id_++;
}

void Window::unlisten(const std::string& event) { listened_.erase(event); }

void Window::on_message(JSCValue* message, WebKitScriptMessageReply* reply) {
  // Only the application's own pages may call; a page the view navigated to elsewhere gets nothing.
  if (!is_app_uri(committed_uri_) || !jsc_value_is_string(message)) {
    webkit_script_message_reply_return_error_message(reply, "not allowed");
    return;
  }
  g_str_ptr text{jsc_value_to_string(message)};
  auto parsed = nlohmann::json::parse(text.get(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("cmd") || !parsed["cmd"].is_string()) {
    webkit_script_message_reply_return_error_message(reply, "malformed call");
    return;
  }
  const std::uint64_t id = next_call_id_++;
  pending_.emplace(id, PendingReply{ReplyPtr(webkit_script_message_reply_ref(reply)),
                                    g_object_ptr<JSCContext>::share(jsc_value_get_context(message))});
  nlohmann::json args = parsed.contains("args") ? std::move(parsed["args"]) : nlohmann::json::object();
  WeakWindow weak = weak_from_this();
  app_.route(*this, parsed["cmd"].get<std::string>(), std::move(args), [weak, id](bool ok, std::string json) {
    run_on_main([weak, id, ok, json = std::move(json)]() mutable {
      if (auto window = weak.lock()) window->answer(id, ok, std::move(json));
    });
  });
}

void Window::answer(std::uint64_t call_id, bool ok, std::string json) {
  const auto found = pending_.find(call_id);
  if (found == pending_.end()) return;  // the page that asked is gone
  PendingReply pending = std::move(found->second);
  pending_.erase(found);
  // An answer goes as its JSON text, a rejection as an array holding its JSON
  // text, so telling them apart costs no copy of a document-sized text. The
  // string is made from the text's bytes and length: jsc_value_new_string
  // takes a C string, measures it, converts it into a temporary UTF-16 buffer
  // and copies it once more, the largest part of a large answer's cost here.
  JSCContext* context = pending.context.get();
  auto text = g_object_ptr<JSCValue>::adopt(jsc_value_new_string_from_bytes(context, owned_bytes(std::move(json)).get()));
  auto value = ok ? text
                  : g_object_ptr<JSCValue>::adopt(jsc_value_new_array(context, JSC_TYPE_VALUE, text.get(), G_TYPE_NONE));
  webkit_script_message_reply_return_value(pending.reply.get(), value.get());
}

void Window::on_load_changed(WebKitLoadEvent event) {
  if (event == WEBKIT_LOAD_COMMITTED) {
    const char* uri = webkit_web_view_get_uri(view_);
    committed_uri_ = uri ? uri : "";
    listened_.clear();
  }
}

void Window::on_web_process_terminated(WebKitWebProcessTerminationReason reason) {
  // Ended on purpose, or while the window goes anyway: nothing to bring back.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || close_request_.closing()) return;
  // The page that made these calls is gone; what they answer goes nowhere, as after a reload.
  pending_.clear();
  listened_.clear();
  const bool reload = reloads_.ended(PageReloads::Clock::now());
  const auto why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? ProcessEnd::memory_limit : ProcessEnd::crashed;
  const PageKeeper* keeper = app_.page_keeper();
  show_notice(process_ended_notice(why, reload, keeper ? keeper->not_kept() : std::vector<std::string>{}));
  if (reload) webkit_web_view_load_uri(view_, start_uri_.c_str());
}

void Window::show_notice(const std::string& text) {
  gtk_label_set_text(GTK_LABEL(notice_text_), text.c_str());
  gtk_widget_set_visible(notice_, TRUE);
}

void Window::on_close_request() { take(close_request_.requested(CloseRequest::Clock::now())); }

void Window::take(CloseRequest::Step step) {
  // The page spoke after all, or the window goes: the question about a silent page is moot.
  if (alert_ && step != CloseRequest::Step::none && step != CloseRequest::Step::ask_user) dismiss_alert();
  switch (step) {
    case CloseRequest::Step::ask_page:
      ask_page_to_close();
      break;
    case CloseRequest::Step::await_answer:
      await_close_answer();
      break;
    case CloseRequest::Step::close:
      begin_closing();
      break;
    case CloseRequest::Step::ask_user:
      ask_user_to_wait();
      break;
    case CloseRequest::Step::keep_waiting:
      arm_close_deadline();
      break;
    case CloseRequest::Step::none:
    case CloseRequest::Step::stay:
      break;
  }
}

void Window::ask_page_to_close() {
  // Only the application's own pages have a say; anything else the view shows cannot hold it open.
  if (!is_app_uri(committed_uri_)) {
    take(close_request_.replied(close_request_.question(), CloseRequest::Reply::close));
    return;
  }
  struct Asked {
    WeakWindow window;
    std::uint64_t question;
  };
  webkit_web_view_call_async_javascript_function(
      view_, close_question_script, -1, nullptr, nullptr, nullptr, nullptr,
      +[](GObject* view, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Asked> asked(static_cast<Asked*>(data));
        const auto reply = close_reply(WEBKIT_WEB_VIEW(view), result);
        if (auto window = asked->window.lock()) window->take(window->close_request_.replied(asked->question, reply));
      },
      new Asked{weak_from_this(), close_request_.question()});
  arm_close_deadline();
}

void Window::arm_close_deadline() {
  const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(close_reply_bound);
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(bound.count()),
      [](gpointer data) -> gboolean {
        if (auto window = lock(data)) window->take(window->close_request_.deadline_reached(CloseRequest::Clock::now()));
        return G_SOURCE_REMOVE;
      },
      new WeakWindow(weak_from_this()), [](gpointer data) { delete static_cast<WeakWindow*>(data); });
}

void Window::ask_user_to_wait() {
  const PageKeeper* keeper = app_.page_keeper();
  const std::string title = not_responding_title(app_.context().config.package.product_name);
  const std::string detail = not_responding_detail(keeper ? keeper->names() : std::vector<std::string>{});
  GtkWidget* dialog = gtk_message_dialog_new(window_, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s",
                                             title.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", detail.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialog), "_Wait", wait_response);
  gtk_dialog_add_button(GTK_DIALOG(dialog), "_Close Without Saving", close_response);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), wait_response);
  connect(dialog, "response", G_CALLBACK(+[](GtkDialog* dialog, int response, gpointer data) {
            auto window = lock(data);
            if (!window || window->alert_ != GTK_WINDOW(dialog)) return;
            window->dismiss_alert();
            // Dismissed any other way, the dialog chose nothing that loses work.
            const auto choice = response == close_response ? CloseRequest::Choice::close : CloseRequest::Choice::wait;
            window->take(window->close_request_.user_chose(choice, CloseRequest::Clock::now()));
          }),
          weak_from_this());
  alert_ = GTK_WINDOW(dialog);
  gtk_window_present(alert_);
}

void Window::dismiss_alert() {
  if (GtkWindow* alert = std::exchange(alert_, nullptr)) gtk_window_destroy(alert);
}

void Window::await_close_answer() {
  webkit_web_view_call_async_javascript_function(
      view_, close_answer_script, -1, nullptr, nullptr, nullptr, nullptr,
      +[](GObject* view, GAsyncResult* result, gpointer data) {
        std::unique_ptr<WeakWindow> weak(static_cast<WeakWindow*>(data));
        const auto reply = close_reply(WEBKIT_WEB_VIEW(view), result);
        if (auto window = weak->lock()) window->take(window->close_request_.answered(reply));
      },
      new WeakWindow(weak_from_this()));
}

void Window::begin_closing() {
  gtk_widget_set_visible(GTK_WIDGET(window_), FALSE);
  // The page says goodbye in its pagehide and unload handlers (it saves its
  // session there). WebKit drops the calls a page makes while it is really
  // unloading, so the bridge runs those handlers in the live page first; the
  // window then goes without a navigation.
  webkit_web_view_evaluate_javascript(
      view_, leave_script, -1, nullptr, nullptr, nullptr,
      +[](GObject*, GAsyncResult*, gpointer data) {
        std::unique_ptr<WeakWindow> weak(static_cast<WeakWindow*>(data));
        if (auto window = weak->lock()) window->closing_page_left_ = true;
      },
      new WeakWindow(weak_from_this()));
  closing_deadline_ = g_get_monotonic_time() + closing_bound_us;
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, 20,
      [](gpointer data) -> gboolean {
        auto window = lock(data);
        return window && window->closing_step() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
      },
      new WeakWindow(weak_from_this()), [](gpointer data) { delete static_cast<WeakWindow*>(data); });
}

// One look while closing; false once the window is gone.
bool Window::closing_step() {
  const bool settled = closing_page_left_ && app_.calls_in_flight() == 0;
  if (!settled && g_get_monotonic_time() < closing_deadline_) return true;
  app_.remove_window(label_);  // may end the event loop; `this` may be released after
  return false;
}

void Window::drag_moved(const GValue* paths, double x, double y) {
  if (drag_.dropped) return;  // GTK may still report the position the drop happened at
  drag_.positioned = true;
  drag_.x = x;
  drag_.y = y;
  if (drag_.entered) {
    emit(drag_drop_event, {{"type", "over"}, {"position", position(x, y)}});
  } else if (paths) {
    drag_.entered = true;
    emit(drag_drop_event, {{"type", "enter"}, {"paths", file_list_paths(paths)}, {"position", position(x, y)}});
  }
}

void Window::install_drop_target() {
  // Capture phase: files dragged in from outside reach the page only as the
  // framework's drag events, never as HTML drops carrying files.
  GtkDropTarget* target = gtk_drop_target_new(GDK_TYPE_FILE_LIST, GDK_ACTION_COPY);
  gtk_drop_target_set_preload(target, TRUE);
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(target), GTK_PHASE_CAPTURE);
  const WeakWindow weak = weak_from_this();
  // GTK reports the drag entering before it knows where the pointer is, and the
  // paths may still be on their way: enter goes out with the first position
  // once the paths are read, every later position as over.
  connect(target, "enter", G_CALLBACK(+[](GtkDropTarget*, double, double, gpointer data) -> GdkDragAction {
            if (auto window = lock(data)) window->drag_ = Drag{};
            return GDK_ACTION_COPY;
          }),
          weak);
  connect(target, "motion", G_CALLBACK(+[](GtkDropTarget* target, double x, double y, gpointer data) -> GdkDragAction {
            if (auto window = lock(data)) window->drag_moved(gtk_drop_target_get_value(target), x, y);
            return GDK_ACTION_COPY;
          }),
          weak);
  connect(target, "notify::value", G_CALLBACK(+[](GtkDropTarget* target, GParamSpec*, gpointer data) {
            auto window = lock(data);
            if (window && window->drag_.positioned) {
              window->drag_moved(gtk_drop_target_get_value(target), window->drag_.x, window->drag_.y);
            }
          }),
          weak);
  connect(target, "drop", G_CALLBACK(+[](GtkDropTarget*, const GValue* value, double x, double y, gpointer data) -> gboolean {
            if (auto window = lock(data)) {
              window->drag_.dropped = true;
              window->emit(drag_drop_event,
                           {{"type", "drop"}, {"paths", file_list_paths(value)}, {"position", position(x, y)}});
            }
            return TRUE;
          }),
          weak);
  connect(target, "leave", G_CALLBACK(+[](GtkDropTarget*, gpointer data) {
            auto window = lock(data);
            // A finished drop is not also a drag that left.
            if (!window || window->drag_.dropped || !window->drag_.entered) return;
            window->drag_ = Drag{};
            window->emit(drag_drop_event, {{"type", "leave"}});
          }),
          weak);
  gtk_widget_add_controller(GTK_WIDGET(view_), GTK_EVENT_CONTROLLER(target));
}

}  // namespace framework::gtk
