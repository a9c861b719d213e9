#pragma once
// The native open, save and folder dialogs: each call shows one system dialog
// and waits for its outcome without holding a worker.

#include <chrono>
#include <expected>
#include <optional>
#include <string>

#include <asio/awaitable.hpp>

#include "framework/dialogs.hpp"
#include "framework/invoke.hpp"

namespace host {

// The chosen path, or nothing when the user chose nothing; or "Dialog timeout".
using DialogAnswer = std::expected<std::optional<std::string>, std::string>;

inline constexpr std::chrono::steady_clock::duration dialog_timeout = std::chrono::seconds(300);

[[nodiscard]] asio::awaitable<DialogAnswer> open_file_dialog(const framework::AppHandle& app);
[[nodiscard]] asio::awaitable<DialogAnswer> save_file_dialog(const framework::AppHandle& app, std::string default_name);
[[nodiscard]] asio::awaitable<DialogAnswer> open_folder_dialog(const framework::AppHandle& app);

// Shows one dialog through the application's dialog plugin and waits up to
// `timeout` for its outcome. A dialog whose callback is dropped uncalled, like
// one that is cancelled, answers nothing; after the timeout a late choice is
// dropped. The path comes back as the dialog gave it, invalid UTF-8 replaced.
[[nodiscard]] asio::awaitable<DialogAnswer> await_dialog(const framework::AppHandle& app, framework::DialogKind kind,
                                                         framework::DialogRequest request,
                                                         std::chrono::steady_clock::duration timeout);

}  // namespace host
