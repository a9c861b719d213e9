// Native open, save and folder dialogs. Each is set up on the main thread and
// answers through its callback when it closes. A dialog with an owner window is
// modal to it, so it stays in front of the editor instead of getting lost behind.

#include <gtk/gtk.h>

#include "framework/dialogs.hpp"
#include "framework/gtk/glib_ptr.hpp"
#include "framework/gtk/main_thread.hpp"
#include "framework/gtk/window.hpp"
#include "framework/plugins.hpp"

namespace framework {
namespace {

struct OpenDialog {
  gtk::g_object_ptr<GtkFileChooserNative> chooser;  // released when the dialog answers
  DialogCallback done;
};

// The toplevel of the window labelled `label`, or null when there is none.
GtkWindow* owner_toplevel(const AppHandle& app, const std::string& label) {
  const auto window = std::dynamic_pointer_cast<gtk::Window>(app.webview_window(label));
  return window ? window->toplevel() : nullptr;
}

void show_on_main(GtkWindow* owner, DialogKind kind, DialogRequest request, DialogCallback done) {
  const auto action = kind == DialogKind::save_file     ? GTK_FILE_CHOOSER_ACTION_SAVE
                      : kind == DialogKind::pick_folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                        : GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* accept = kind == DialogKind::save_file ? "_Save" : kind == DialogKind::pick_folder ? "_Select" : "_Open";
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new(request.title ? request.title->c_str() : nullptr, owner, action, accept, "_Cancel");
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), owner != nullptr);
  auto* chooser_as = GTK_FILE_CHOOSER(chooser);
  if (request.directory) {
    auto folder = gtk::g_object_ptr<GFile>::adopt(g_file_new_for_path(request.directory->c_str()));
    gtk_file_chooser_set_current_folder(chooser_as, folder.get(), nullptr);
  }
  if (request.file_name) gtk_file_chooser_set_current_name(chooser_as, request.file_name->c_str());
  auto* open = new OpenDialog{gtk::g_object_ptr<GtkFileChooserNative>::adopt(chooser), std::move(done)};
  g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, int response, gpointer data) {
                     std::unique_ptr<OpenDialog> open(static_cast<OpenDialog*>(data));
                     std::optional<std::filesystem::path> chosen;
                     if (response == GTK_RESPONSE_ACCEPT) {
                       auto file = gtk::g_object_ptr<GFile>::adopt(gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog)));
                       if (file) {
                         if (gtk::g_str_ptr path{g_file_get_path(file.get())}) chosen = std::filesystem::path(path.get());
                       }
                     }
                     open->done(std::move(chosen));
                     gtk_native_dialog_destroy(dialog);
                   }),
                   open);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

class NativeDialogs final : public Dialogs {
 public:
  // Weak: the application owns this plugin's dialogs.
  explicit NativeDialogs(std::weak_ptr<const AppHandle> app) : app_(std::move(app)) {}

  void show(DialogKind kind, DialogRequest request, DialogCallback done) override {
    // Once the loop has ended the request is dropped, and the callback with it, uncalled.
    gtk::run_on_main([app = app_, kind, request = std::move(request), done = std::move(done)]() mutable {
      const auto running = app.lock();
      GtkWindow* owner = running && request.owner_window ? owner_toplevel(*running, *request.owner_window) : nullptr;
      show_on_main(owner, kind, std::move(request), std::move(done));
    });
  }

 private:
  std::weak_ptr<const AppHandle> app_;
};

class DialogPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "dialog"; }
  std::expected<void, std::string> initialize(PluginHost& host) override {
    host.set_dialogs(std::make_shared<NativeDialogs>(host.weak_app()));
    return {};
  }
};

}  // namespace

std::unique_ptr<Plugin> dialog_plugin() { return std::make_unique<DialogPlugin>(); }

}  // namespace framework
