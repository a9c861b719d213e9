// The dialog commands against a fake dialog plugin whose user the test plays.

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <set>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include "command_harness.hpp"
#include "framework/dialogs.hpp"
#include "lib/commands/native_dialogs.hpp"

namespace host::testing {
namespace {

using namespace std::chrono_literals;
using framework::DialogKind;

// Records each dialog it is asked to show and keeps its callback for the test.
class FakeDialogs : public framework::Dialogs {
 public:
  // One dialog request as the fake received it; `done` is the callback the test calls in place of
  // the user, and destroying it uncalled stands for a dialog closed without an answer.
  struct Shown {
    DialogKind kind;
    framework::DialogRequest request;
    framework::DialogCallback done;
  };

  // Runs on whatever thread the command uses, so the record and the wake-up happen under `mutex_`;
  // an auto-answer also runs under the lock, before show() returns, which is the case
  // AChoiceMadeInsideShowIsNotLost needs.
  void show(DialogKind kind, framework::DialogRequest request, framework::DialogCallback done) override {
    std::lock_guard lock(mutex_);
    shown_.push_back({kind, std::move(request), std::move(done)});
    if (auto_answer_) {
      auto& dialog = shown_.back();
      (*auto_answer_)(dialog);
    }
    // Wakes every dialog() waiter; each one checks again whether its own index has arrived yet.
    ready_.notify_all();
  }

  // Waits until dialog number `index` has been shown.
  Shown& dialog(std::size_t index) {
    std::unique_lock lock(mutex_);
    // A dialog that never appears fails the test after ten seconds; the at() call below then
    // throws instead of returning a bad reference.
    EXPECT_TRUE(ready_.wait_for(lock, 10s, [&] { return shown_.size() > index; })) << "no dialog " << index;
    return shown_.at(index);
  }

  // Makes every later dialog answer at once, inside show().
  void answer_at_once(std::function<void(Shown&)> answer) { auto_answer_ = std::move(answer); }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  // A deque, because push_back keeps references to earlier elements valid, so a Shown& returned by
  // dialog() stays usable while later dialogs are added.
  std::deque<Shown> shown_;
  // Empty until answer_at_once() is called; while empty, dialogs wait for the test to answer them.
  std::optional<std::function<void(Shown&)>> auto_answer_;
};

class AppWithDialogs : public FakeApp {
 public:
  // Hands the command code the fake, so the test plays the user through `fake`.
  std::shared_ptr<framework::Dialogs> dialogs() const override { return fake; }
  std::shared_ptr<FakeDialogs> fake = std::make_shared<FakeDialogs>();
};

std::future<DialogAnswer> start(const AppWithDialogs& app, std::chrono::milliseconds timeout,
                                DialogKind kind = DialogKind::pick_file) {
  // Runs await_dialog on the framework's runtime with an empty request; the future lets the test
  // thread block on the answer while the command waits for the fake.
  return asio::co_spawn(framework::runtime(), await_dialog(app, kind, {}, timeout), asio::use_future);
}

TEST(NativeDialogs, AnswersWhatTheUserDidBeforeTheTimeout) {
  struct Case {
    const char* name;
    // Plays the user on the dialog's callback; `expected` is the string the command should hand
    // back, or nullopt for no choice.
    std::function<void(framework::DialogCallback&)> user;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"chose a file", [](auto& done) { done(std::filesystem::path("/home/me/notes.txt")); }, "/home/me/notes.txt"},
      {"chose a name that is not UTF-8", [](auto& done) { done(std::filesystem::path("/tmp/a\xff" "b.txt")); },
       "/tmp/a\xEF\xBF\xBD" "b.txt"},
      {"cancelled", [](auto& done) { done(std::nullopt); }, std::nullopt},
      {"dialog dropped uncalled", [](auto& done) { framework::DialogCallback gone = std::move(done); }, std::nullopt},
  };
  // Each case uses a new app, so the dialog it answers is always number 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppWithDialogs app;
    auto answer = start(app, 10s);
    // Blocks until the command has shown its dialog, then answers it; answering earlier is
    // impossible because the callback does not exist yet.
    c.user(app.fake->dialog(0).done);
    ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
    const DialogAnswer result = answer.get();
    // Every case here is a normal answer, even a cancelled or dropped dialog; only a timeout gives
    // an error.
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_EQ(*result, c.expected);
  }
}

TEST(NativeDialogs, GivesUpAfterTheTimeoutAndDropsALateChoice) {
  AppWithDialogs app;
  // 50ms is far shorter than the wait below, so the future is ready because of the timeout and not
  // because of any answer.
  auto answer = start(app, 50ms);
  auto& dialog = app.fake->dialog(0);
  ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
  // Calling the kept callback after the future has its error must neither crash nor change the
  // result already delivered.
  EXPECT_EQ(answer.get(), DialogAnswer(std::unexpected("Dialog timeout")));
  // The dialog is still open; the user's later choice goes nowhere, harmlessly.
  dialog.done(std::filesystem::path("/home/me/late.txt"));
}

TEST(NativeDialogs, AChoiceMadeInsideShowIsNotLost) {
  AppWithDialogs app;
  // The choice arrives during show(), before await_dialog could start waiting after it; the answer
  // must still be the path.
  app.fake->answer_at_once([](auto& dialog) { dialog.done(std::filesystem::path("/srv/quick")); });
  auto answer = start(app, 10s, DialogKind::pick_folder);
  ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(answer.get(), DialogAnswer(std::optional<std::string>("/srv/quick")));
}

TEST(NativeDialogs, TwoDialogsAtOnceEachAnswerTheirOwnCall) {
  AppWithDialogs app;
  auto first = start(app, 10s);
  auto second = start(app, 10s);
  // Answered in reverse order, so an answer that went to the most recent waiter rather than to its
  // own call would show up as a missing or repeated path.
  app.fake->dialog(1).done(std::filesystem::path("/b"));
  app.fake->dialog(0).done(std::filesystem::path("/a"));
  ASSERT_EQ(first.wait_for(10s), std::future_status::ready);
  ASSERT_EQ(second.wait_for(10s), std::future_status::ready);
  // Which call showed which dialog first is up to the pool; together they must be one each.
  std::set<std::optional<std::string>> answers{*first.get(), *second.get()};
  EXPECT_EQ(answers, (std::set<std::optional<std::string>>{"/a", "/b"}));
}

// Through the command handler, as the page calls them.
class DialogCommand : public ::testing::Test {
 protected:
  // Goes through dispatch_command the way a page call does, with the fake-dialog app attached, and
  // blocks until the handler answers.
  Answer call(const std::string& command, nlohmann::json args) {
    PendingCall pending(command, std::move(args));
    pending.call().app = app_;
    // False would mean the handler did not claim the command; wait() would then block, because
    // nobody else answers it.
    EXPECT_TRUE(dispatch_command(pending.call()));
    return pending.wait();
  }
  std::shared_ptr<AppWithDialogs> app_ = std::make_shared<AppWithDialogs>();
};

TEST_F(DialogCommand, EachCommandShowsItsKindOverTheEditorWindowWithOnlyTheProposedNameSet) {
  app_->fake->answer_at_once([](auto& dialog) { dialog.done(std::filesystem::path("/picked")); });
  struct Case {
    std::string command;
    nlohmann::json args;
    DialogKind kind;
    std::optional<std::string> file_name;
  };
  const std::vector<Case> cases = {
      {"open_file_dialog", {{"ignored", true}}, DialogKind::pick_file, std::nullopt},
      {"save_file_dialog", {{"defaultName", "draft.md"}}, DialogKind::save_file, "draft.md"},
      {"save_file_dialog", {{"defaultName", ""}}, DialogKind::save_file, ""},
      {"open_folder_dialog", nlohmann::json::object(), DialogKind::pick_folder, std::nullopt},
  };
  // An index loop, since each call shows exactly one dialog, in order, so case i is always dialog
  // number i.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.command + " " + c.args.dump());
    const Answer answer = call(c.command, c.args);
    EXPECT_TRUE(answer.ok);
    // The picked path comes back as a JSON string, quotes included.
    EXPECT_EQ(answer.json, "\"/picked\"");
    const auto& shown = app_->fake->dialog(i);
    EXPECT_EQ(shown.kind, c.kind);
    // An empty defaultName must reach the dialog as an empty string, not as no name; the unknown
    // `ignored` key of the open case leaves the name unset.
    EXPECT_EQ(shown.request.file_name, c.file_name);
    EXPECT_EQ(shown.request.owner_window, "main");
    EXPECT_FALSE(shown.request.title);
    EXPECT_FALSE(shown.request.directory);
  }
}

TEST_F(DialogCommand, CancelAnswersNullAndAMissingNameIsRefusedBeforeAnyDialog) {
  app_->fake->answer_at_once([](auto& dialog) { dialog.done(std::nullopt); });
  // Cancelling is a successful call whose result is JSON null, not an error.
  const Answer cancelled = call("open_folder_dialog", nlohmann::json::object());
  EXPECT_TRUE(cancelled.ok);
  EXPECT_EQ(cancelled.json, "null");

  const Answer refused = call("save_file_dialog", nlohmann::json::object());
  EXPECT_FALSE(refused.ok);
  // The message names the key and the command twice, once from the argument parser and once from
  // the command.
  EXPECT_EQ(refused.error(),
            "invalid args `defaultName` for command `save_file_dialog`: command save_file_dialog missing required key "
            "defaultName");
  // dialog(0) existing while no dialog(1) is asked for shows that the refused call stopped before
  // showing a dialog.
  EXPECT_EQ(app_->fake->dialog(0).kind, DialogKind::pick_folder);  // only the first call showed one
}

}  // namespace
}  // namespace host::testing
