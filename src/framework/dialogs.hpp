#pragma once
// The native-dialog plugin as commands see it: start a dialog, hear its outcome once.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace framework {

// Unset fields leave the system dialog's own defaults.
struct DialogRequest {
  std::optional<std::string> title;
  std::optional<std::filesystem::path> directory;
  std::optional<std::string> file_name;  // proposed name of a save dialog
  // Label of the window the dialog is modal to; unset, it has no owner window.
  std::optional<std::string> owner_window;
};

enum class DialogKind { pick_file, save_file, pick_folder };

// Called at most once, with the chosen path or nothing when the user cancelled.
// When the dialog can no longer be shown (the event loop has ended) the callback
// is destroyed without being called. It runs on a thread that runs no runtime
// tasks, so it may block.
using DialogCallback = std::move_only_function<void(std::optional<std::filesystem::path> chosen)>;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Any thread. Returns at once; the dialog is shown from the main thread.
  virtual void show(DialogKind kind, DialogRequest request, DialogCallback done) = 0;
};

}  // namespace framework
