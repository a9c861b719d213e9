#include "lib/commands/dispatch.hpp"

#include <algorithm>
#include <array>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>

#include "framework/runtime.hpp"
#include "lib/commands/calling_convention.hpp"
#include "lib/commands/document_files.hpp"
#include "lib/commands/native_dialogs.hpp"
#include "lib/commands/native_menu.hpp"
#include "lib/files/directory_listing.hpp"
#include "lib/files/file_times.hpp"
#include "lib/settings/settings_store.hpp"

namespace host {

namespace {

// Every command the page may call: command<function>("name", keys...), one
// key per page argument in the function's parameter order (see
// calling_convention.hpp). Names are matched byte for byte; a name missing
// here is refused by the framework as not found.
constexpr auto kCommands = std::to_array<CommandEntry>({
    // Document files.
    command<read_file_content>("read_file_content", "path"),
    command<write_file_content>("write_file_content", "path", "content"),
    command<rename_file>("rename_file", "oldPath", "newPath"),
    command<get_file_metadata>("get_file_metadata", "path"),
    command<get_files_metadata>("get_files_metadata", "paths"),
    command<read_directory>("read_directory", "path", "recursive"),

    // Settings store.
    command<read_settings>("read_settings"),
    command<write_settings>("write_settings", "settings"),
    command<get_recent_files>("get_recent_files"),
    command<add_recent_file>("add_recent_file", "path"),
    command<save_session>("save_session", "session", "activeTabPath"),
    command<get_last_session>("get_last_session"),

    // Native dialogs.
    command<open_file_dialog>("open_file_dialog"),
    command<save_file_dialog>("save_file_dialog", "defaultName"),
    command<open_folder_dialog>("open_folder_dialog"),

    // Native menu.
    command<rebuild_native_menu>("rebuild_native_menu"),
});

}  // namespace

bool dispatch_command(framework::Invoke& call) {
  const auto* entry = std::ranges::find(kCommands, call.command, &CommandEntry::name);
  if (entry == kCommands.end()) return false;
  // Posted rather than spawned here, so that not even the start of the task
  // runs inline, whichever thread the call arrives on.
  auto& pool = framework::runtime();
  asio::post(pool, [entry, &pool, call = std::move(call)]() mutable {
    asio::co_spawn(pool, entry->run(*entry, std::move(call)), asio::detached);
  });
  return true;
}

}  // namespace host
