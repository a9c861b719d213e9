// Name matching of the command handler.

#include "command_harness.hpp"

namespace host::testing {
namespace {

using nlohmann::json;

// Only exact, case-sensitive names are claimed: changed case, surrounding spaces, a shortened or
// extended name, empty and plugin-style names all fall through.
TEST(Dispatch, LeavesNamesThatAreNotExactMatchesToTheFramework) {
  for (const std::string name :
       {"Rebuild_native_menu", "rebuild_native_menu ", " rebuild_native_menu", "rebuild_native_men",
        "rebuild_native_menus", "", "plugin:dialog|open", "read_settings_"}) {
    SCOPED_TRACE(name);
    PendingCall pending(name, json::object());
    EXPECT_FALSE(dispatch_command(pending.call()));
    // An unclaimed call must come back untouched, with its name and an unanswered responder, so
    // the framework can still handle it.
    EXPECT_EQ(pending.call().command, name);
    EXPECT_FALSE(pending.call().responder.answered());
  }
}

TEST(Dispatch, RebuildNativeMenuAnswersNullWhateverItIsSent) {
  for (framework::InvokeBody body : {framework::InvokeBody{json::object()},
                                     framework::InvokeBody{json{{"menu", 1}}},
                                     framework::InvokeBody{std::vector<std::byte>{}}}) {
    // The body, JSON or raw bytes, is never looked at; each form gets the same null answer.
    auto answer = dispatch("rebuild_native_menu", body);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->json, "null");
  }
}

TEST(Dispatch, TakesTheCallOutOfTheCallersHands) {
  PendingCall pending("rebuild_native_menu", json::object());
  ASSERT_TRUE(dispatch_command(pending.call()));
  EXPECT_TRUE(pending.call().responder.answered());  // moved into the task
  // The responder was moved out of the call, yet its answer still reaches the PendingCall, so the
  // handler answered through the moved responder.
  EXPECT_EQ(pending.wait().json, "null");
}

}  // namespace
}  // namespace host::testing
