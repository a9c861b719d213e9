/*
 * Gives each settings test its own configuration root. SetUp saves the current XDG_CONFIG_HOME and
 * points it at a fresh temporary directory; TearDown puts the saved value back, or unsets the
 * variable if there was none. folder() and file() expect the app folder to sit directly under that
 * root, and call() hands each command a ConfigFolderApp so the command resolves the same place.
 * kDefaultFile and kDefaultAnswer hold the same defaults twice: pretty-printed as stored on disk,
 * and compact as read_settings returns them.
 */
#pragma once
// A settings store of its own for each test: XDG_CONFIG_HOME points at a fresh
// temporary folder, and commands reach it through the framework's resolver.

#include <stdlib.h>

#include "command_harness.hpp"
#include "file_fixtures.hpp"
#include "framework/app_paths.hpp"

namespace host::testing {

// Resolves the config directory through the framework resolver with the same identifier that
// folder() appends, so the commands and the test look in the same folder.
class ConfigFolderApp : public framework::AppHandle {
 public:
  std::expected<std::filesystem::path, std::string> app_config_dir() const override {
    return framework::app_config_dir("com.brenlow.qorvex");
  }
};

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is saved only if the variable was set, so TearDown can tell "unset before" (unset
    // it again) from "set before" (restore it).
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_xdg_ = old;
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  }

  void TearDown() override {
    if (saved_xdg_) {
      ::setenv("XDG_CONFIG_HOME", saved_xdg_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
  }

  [[nodiscard]] std::filesystem::path folder() const { return root_ / "com.brenlow.qorvex"; }
  [[nodiscard]] std::filesystem::path file() const { return folder() / "settings.json"; }

  // A fresh root has no app folder yet, so the folder is created before the file is written.
  void store_text(std::string_view text) const {
    std::filesystem::create_directories(folder());
    write_bytes(file(), text);
  }

  [[nodiscard]] std::string stored_text() const { return read_bytes(file()); }

  // Dispatches one call and waits for its answer.
  static Answer call(std::string command, nlohmann::json args = nlohmann::json::object()) {
    PendingCall pending(std::move(command), std::move(args));
    // Each call gets its own ConfigFolderApp, so the command resolves its settings path through
    // the override above.
    pending.call().app = std::make_shared<ConfigFolderApp>();
    // A command that is not dispatched is recorded as a non-fatal failure, and an empty Answer is
    // returned rather than waiting on a call nothing took.
    if (!dispatch_command(pending.call())) {
      ADD_FAILURE() << "not dispatched: " << pending.call().command;
      return {};
    }
    return pending.wait();
  }

  TempDir temp_;
  // temp_ is declared before root_ and so is constructed first; root_ reads temp_.path() during
  // member initialisation, so this order must stay.
  std::filesystem::path root_ = temp_.path();
  std::optional<std::string> saved_xdg_;
};

// The built-in defaults as the file holds them.
inline constexpr std::string_view kDefaultFile = R"({
  "theme": "dark",
  "fontFamily": "Consolas",
  "fontSize": 14,
  "wordWrap": false,
  "recentFiles": [],
  "lastSession": [],
  "autosave": "off",
  "autosaveDelay": 2000,
  "showMinimap": false,
  "editorTheme": "vs-dark",
  "keybindings": {},
  "sortJsonKeys": false,
  "openedFolder": null,
  "sidebarWidth": 250,
  "sidebarCollapsed": false,
  "activeTabPath": null
})";

// The built-in defaults as read_settings answers them.
inline constexpr std::string_view kDefaultAnswer =
    R"({"theme":"dark","fontFamily":"Consolas","fontSize":14,"wordWrap":false,"recentFiles":[],)"
    R"("lastSession":[],"autosave":"off","autosaveDelay":2000,"showMinimap":false,"editorTheme":"vs-dark",)"
    R"("keybindings":{},"sortJsonKeys":false,"openedFolder":null,"sidebarWidth":250,"sidebarCollapsed":false,)"
    R"("activeTabPath":null})";

}  // namespace host::testing
