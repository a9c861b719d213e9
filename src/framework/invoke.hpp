#pragma once
// One call from the page to a named command, as the framework hands it on.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace framework {

class Dialogs;        // framework/dialogs.hpp
class WebviewWindow;  // framework/window.hpp

// What a command may ask of the application that received the call.
// Implemented by the window layer, and by fakes in tests.
class AppHandle {
 public:
  virtual ~AppHandle() = default;
  // The per-user configuration folder of this application (not created). Any thread.
  [[nodiscard]] virtual std::expected<std::filesystem::path, std::string> app_config_dir() const = 0;
  // The native-dialog plugin, or null when the application has none. Any thread.
  [[nodiscard]] virtual std::shared_ptr<Dialogs> dialogs() const { return nullptr; }
  // The window with this label, or null. Main thread only.
  [[nodiscard]] virtual std::shared_ptr<WebviewWindow> webview_window(std::string_view /*label*/) const {
    return nullptr;
  }
  // Every window of the application, in no defined order. Main thread only.
  [[nodiscard]] virtual std::vector<std::shared_ptr<WebviewWindow>> webview_windows() const { return {}; }
};

// Accepts exactly one answer; later answers are ignored. Any thread: the sink
// is responsible for carrying the answer back to the page's thread.
class Responder {
 public:
  // ok == true: `json` is the answer's JSON text; false: the rejection's JSON text.
  using Sink = std::function<void(bool ok, std::string json)>;

  Responder() = default;
  explicit Responder(Sink sink) : sink_(std::move(sink)) {}

  void resolve(const nlohmann::json& value) { answer(true, value.dump()); }
  // For answers already encoded, e.g. objects whose key order the default
  // JSON object type would sort away.
  void resolve_encoded(std::string json) { answer(true, std::move(json)); }
  void reject(const std::string& error) { answer(false, nlohmann::json(error).dump()); }
  [[nodiscard]] bool answered() const { return !sink_; }

 private:
  void answer(bool ok, std::string json) {
    if (auto sink = std::exchange(sink_, nullptr)) sink(ok, std::move(json));
  }
  Sink sink_;
};

// The page's arguments: normally JSON; raw bytes when the page sent a binary payload.
using InvokeBody = std::variant<nlohmann::json, std::vector<std::byte>>;

struct Invoke {
  std::string command;
  InvokeBody body = nlohmann::json::object();
  std::shared_ptr<AppHandle> app;
  Responder responder;
};

// The string the page passed under `key`, or nothing when the arguments are
// not an object or hold no string there.
[[nodiscard]] inline std::optional<std::string> string_arg(const Invoke& call, const char* key) {
  const auto* args = std::get_if<nlohmann::json>(&call.body);
  if (!args || !args->is_object()) return std::nullopt;
  const auto found = args->find(key);
  if (found == args->end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// A command handler takes the call (moving out of it) and returns true, or
// leaves it untouched and returns false so the framework can refuse it.
// Runs on the window's thread and must return at once.
using CommandHandler = std::function<bool(Invoke& call)>;

}  // namespace framework
