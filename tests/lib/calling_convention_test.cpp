// The calling convention, exercised with small commands of its own shape:
// argument kinds and their refusals, answer encoding, coroutine commands.

#include <atomic>
#include <cstddef>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/concurrent_channel.hpp>
#include <asio/use_awaitable.hpp>

#include "command_harness.hpp"
#include "file_fixtures.hpp"

namespace host::testing {
namespace {

using nlohmann::json;

// Counts each time join_two's body runs. The refusal test compares it before and after each call
// to show that a refused argument stops the call before the function is entered.
std::atomic<int> g_runs{0};

// A string followed by a bool lets the refusals cover both argument kinds and the order in which
// keys are read: "first" is always reported before "flag".
std::expected<std::string, std::string> join_two(std::string first, bool flag) {
  ++g_runs;
  return first + (flag ? "!" : "?");
}

std::expected<std::optional<std::string>, std::string> echo_optional(std::optional<std::string> text) {
  return text;
}

std::expected<std::vector<std::string>, std::string> echo_list(std::vector<std::string> items) {
  return items;
}

// The entry below names only "key", so the handle can only come from the call itself, never from
// the JSON arguments.
std::expected<std::string, std::string> with_app(const framework::AppHandle& app, std::string key) {
  return app.app_config_dir()->string() + "/" + key;
}

// The fields are declared zeta before alpha, so an answer in declaration order differs from the
// alphabetical order a sorted JSON object would give.
struct Ordered {
  std::string zeta;
  int alpha = 0;
};
// nlohmann::ordered_json keeps insertion order. The expected text {"zeta":"z\n","alpha":1} holds
// only if answers are encoded through it rather than through the sorting json type.
void to_json(nlohmann::ordered_json& out, const Ordered& value) {
  out = {{"zeta", value.zeta}, {"alpha", value.alpha}};
}
// The newline in "z\n" checks that the answer escapes it as \n inside a compact, single-line text.
std::expected<Ordered, std::string> ordered() { return Ordered{"z\n", 1}; }

// One command fails with an error value and the other throws. Both must reach the page as the same
// kind of plain error string.
std::expected<void, std::string> fails() { return std::unexpected("Dialog timeout"); }
std::expected<void, std::string> throws() { throw std::runtime_error("boom"); }

// Each entry lists the JSON key names for the function's parameters that come from the arguments,
// in parameter order; a function with no such parameters lists none.
constexpr CommandEntry kJoinTwo = command<join_two>("join_two", "first", "flag");
constexpr CommandEntry kEchoOptional = command<echo_optional>("echo_optional", "text");
constexpr CommandEntry kEchoList = command<echo_list>("echo_list", "items");
constexpr CommandEntry kWithApp = command<with_app>("with_app", "key");
constexpr CommandEntry kOrdered = command<ordered>("ordered");
constexpr CommandEntry kFails = command<fails>("fails");
constexpr CommandEntry kThrows = command<throws>("throws");

// Runs an entry directly, outside the dispatch table, and blocks until its responder fires or
// PendingCall's 30-second wait runs out.
Answer run(const CommandEntry& entry, framework::InvokeBody body) {
  PendingCall pending(std::string(entry.name), std::move(body));
  spawn(entry, pending.call());
  return pending.wait();
}

struct RefusalCase {
  const CommandEntry* entry;
  json args;
  std::string error;
};

TEST(CallingConvention, RefusesIllFormedArgumentsBeforeTheCommandRuns) {
  const std::string frame_first = "invalid args `first` for command `join_two`: ";
  const std::string frame_flag = "invalid args `flag` for command `join_two`: ";
  // The rows cover a missing key (empty object, an array body, a key in the wrong case). They also
  // cover every JSON kind in place of a string and several wrong kinds in place of a bool. Each
  // message is the frame naming the argument and command, then "invalid type: <kind> `value`,
  // expected <kind>", or "missing required key".
  const std::vector<RefusalCase> cases = {
      {&kJoinTwo, json::object(), frame_first + "command join_two missing required key first"},
      {&kJoinTwo, json::array(), frame_first + "command join_two missing required key first"},
      {&kJoinTwo, {{"First", "a"}, {"flag", true}}, frame_first + "command join_two missing required key first"},
      {&kJoinTwo, {{"first", 5}}, frame_first + "invalid type: integer `5`, expected a string"},
      {&kJoinTwo, {{"first", -5}}, frame_first + "invalid type: integer `-5`, expected a string"},
      {&kJoinTwo, {{"first", 1.5}}, frame_first + "invalid type: floating point `1.5`, expected a string"},
      {&kJoinTwo, {{"first", nullptr}}, frame_first + "invalid type: null, expected a string"},
      {&kJoinTwo, {{"first", true}}, frame_first + "invalid type: boolean `true`, expected a string"},
      {&kJoinTwo, {{"first", json::array({"a"})}}, frame_first + "invalid type: sequence, expected a string"},
      {&kJoinTwo, {{"first", json::object()}}, frame_first + "invalid type: map, expected a string"},
      {&kJoinTwo, {{"first", "a"}}, frame_flag + "command join_two missing required key flag"},
      {&kJoinTwo, {{"first", "a"}, {"flag", "true"}}, frame_flag + "invalid type: string \"true\", expected a boolean"},
      {&kJoinTwo, {{"first", "a"}, {"flag", 1}}, frame_flag + "invalid type: integer `1`, expected a boolean"},
      {&kJoinTwo, {{"first", "a"}, {"flag", nullptr}}, frame_flag + "invalid type: null, expected a boolean"},
      {&kEchoList, {{"items", "a"}}, "invalid args `items` for command `echo_list`: invalid type: string \"a\", expected a sequence"},
      {&kEchoList, {{"items", json::array({"a", 5})}}, "invalid args `items` for command `echo_list`: invalid type: integer `5`, expected a string"},
      {&kEchoList, {{"items", nullptr}}, "invalid args `items` for command `echo_list`: invalid type: null, expected a sequence"},
      {&kEchoOptional, {{"text", 5}}, "invalid args `text` for command `echo_optional`: invalid type: integer `5`, expected a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.dump());
    // If g_runs changed during the call, join_two ran even though its arguments were refused.
    const int runs_before = g_runs;
    auto answer = run(*c.entry, c.args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.error(), c.error);
    EXPECT_EQ(g_runs, runs_before);
  }
}

TEST(CallingConvention, RefusesABytesPayloadForCommandsWithArguments) {
  // A bytes body has no keys at all. The refusal therefore names the first declared argument and
  // says that a bytes payload was used.
  auto answer = run(kJoinTwo, std::vector<std::byte>{std::byte{1}});
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.error(),
            "invalid args `first` for command `join_two`: command join_two expected a value for key "
            "first but the IPC call used a bytes payload");
}

TEST(CallingConvention, ReadsArgumentsAndIgnoresUnknownKeys) {
  // Key order in the body does not matter and "extra" is ignored. The quotes inside the string
  // come back escaped in the answer.
  auto answer = run(kJoinTwo, json{{"flag", true}, {"first", "a \"b\""}, {"extra", 1}});
  ASSERT_TRUE(answer.ok) << answer.json;
  EXPECT_EQ(answer.json, R"("a \"b\"!")");

  // An empty list echoes as "[]", with no whitespace in the compact encoding.
  EXPECT_EQ(run(kEchoList, json{{"items", json::array()}}).json, "[]");
  EXPECT_EQ(run(kEchoList, json{{"items", {"x", "y"}}}).json, R"(["x","y"])");
}

TEST(CallingConvention, OptionalStringIsNoneWhenAbsentOrNull) {
  // An absent key and an explicit null both read as an empty optional and answer null. An empty
  // string stays a string.
  EXPECT_EQ(run(kEchoOptional, json::object()).json, "null");
  EXPECT_EQ(run(kEchoOptional, json{{"text", nullptr}}).json, "null");
  EXPECT_EQ(run(kEchoOptional, json{{"text", ""}}).json, R"("")");
}

TEST(CallingConvention, TakesTheAppHandleFromTheCallNotFromTheArguments) {
  // The "app" key in the arguments is never read. The handle put on call().app replaces
  // PendingCall's default FakeApp, and "/config/k" shows it was the one used.
  PendingCall pending("with_app", json{{"key", "k"}, {"app", "ignored"}});
  pending.call().app = std::make_shared<FakeApp>("/config");
  spawn(kWithApp, pending.call());
  EXPECT_EQ(pending.wait().json, R"("/config/k")");
}

TEST(CallingConvention, AnswersCompactJsonInTheRecordsKeyOrder) {
  auto answer = run(kOrdered, json::object());
  ASSERT_TRUE(answer.ok);
  EXPECT_EQ(answer.json, R"({"zeta":"z\n","alpha":1})");
}

TEST(CallingConvention, DeliversErrorStringsUnchanged) {
  auto failed = run(kFails, json::object());
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.json, R"("Dialog timeout")");

  auto thrown = run(kThrows, json::object());
  EXPECT_FALSE(thrown.ok);
  // error() parses the answer as JSON, so "boom" here means the exception's message was answered
  // as a JSON string, just as the returned error was.
  EXPECT_EQ(thrown.error(), "boom");
}

// Coroutine commands wait without holding a worker: more callers than there
// are workers all stand waiting at the gate at once, and the command that
// opens it still gets a worker.
struct Crowd {
  explicit Crowd(std::size_t size) : size(size) {}
  // The capacity is zero and nothing is ever sent, so each receive waits until close() ends it
  // with an error. as_tuple turns that error into a value instead of an exception.
  asio::experimental::concurrent_channel<void(asio::error_code, int)> gate{framework::runtime(), 0};
  const std::size_t size;
  // Counted by each caller as it reaches the gate. Atomic increments give each caller a distinct
  // count, so exactly one caller sees the count equal to size and fulfils all_arrived once.
  std::atomic<std::size_t> arrived{0};
  std::promise<void> all_arrived;
  // Set before the gate closes, so every waiter that close() wakes reads true.
  std::atomic<bool> open{false};
};
// The commands take no arguments, so they find the crowd through this pointer. The test sets it
// before spawning callers and clears it at the end.
std::atomic<Crowd*> g_crowd{nullptr};

// Answers whether the gate was open when the caller went through.
asio::awaitable<std::expected<bool, std::string>> wait_at_gate() {
  Crowd& crowd = *g_crowd.load();
  if (++crowd.arrived == crowd.size) crowd.all_arrived.set_value();
  (void)co_await crowd.gate.async_receive(asio::experimental::as_tuple(asio::use_awaitable));
  co_return crowd.open.load();
}
// A plain function rather than a coroutine, so it needs a free worker while all the callers are
// parked at the gate.
std::expected<void, std::string> open_gate() {
  g_crowd.load()->open = true;
  g_crowd.load()->gate.close();
  return {};
}
constexpr CommandEntry kWaitAtGate = command<wait_at_gate>("wait_at_gate");
constexpr CommandEntry kOpenGate = command<open_gate>("open_gate");

TEST(CallingConvention, CoroutineCommandsDoNotHoldAWorkerWhileTheyWait) {
  // The crowd is four callers per hardware thread, and at least four when hardware_concurrency
  // reports 0.
  auto crowd = std::make_unique<Crowd>(4 * std::max(1u, std::thread::hardware_concurrency()));
  g_crowd = crowd.get();
  auto all_arrived = crowd->all_arrived.get_future();
  std::vector<std::unique_ptr<PendingCall>> waiting;
  for (std::size_t i = 0; i < crowd->size; ++i) {
    waiting.push_back(std::make_unique<PendingCall>("wait_at_gate", json::object()));
    spawn(kWaitAtGate, waiting.back()->call());
  }
  // Callers that held their worker while waiting would leave the rest queued behind them.
  if (all_arrived.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    ADD_FAILURE() << crowd->arrived << " of " << crowd->size << " callers reached the gate";
    (void)crowd.release();  // the callers still queued would find it gone
    return;
  }

  // run blocks until open_gate answers. By then open is true and the gate is closed, so every
  // parked receive completes.
  EXPECT_TRUE(run(kOpenGate, json::object()).ok);
  // Every caller must answer "true": it went through only after the gate was opened.
  for (auto& call : waiting) EXPECT_EQ(call->wait().json, "true");
  // Cleared after the last wait, so no command still running can reach a crowd that the unique_ptr
  // is about to destroy.
  g_crowd = nullptr;
}

}  // namespace
}  // namespace host::testing

namespace host::testing {
namespace {

// The limit sits between 127 and 128 nested levels of the argument value. At 127 levels the value
// still reaches the string reader and gets the ordinary type refusal; from 128 up, the reader
// refuses with "recursion limit exceeded".
TEST(CallingConvention, RefusesArgumentsNestedDeeperThanAnyReaderTakes) {
  const std::string prefix = "invalid args `path` for command `read_file_content`: ";
  struct Case {
    int depth;
    bool objects;
    std::string reason;
  };
  // The 50,000-level rows check that a very deep value gets the same refusal and answer as one
  // just over the limit.
  for (const auto& c : std::vector<Case>{{127, false, "invalid type: sequence, expected a string"},
                                         {127, true, "invalid type: map, expected a string"},
                                         {128, false, "recursion limit exceeded"},
                                         {128, true, "recursion limit exceeded"},
                                         {50'000, false, "recursion limit exceeded"},
                                         {50'000, true, "recursion limit exceeded"}}) {
    SCOPED_TRACE(std::to_string(c.depth) + (c.objects ? " objects" : " arrays"));
    auto answer = dispatch("read_file_content", nlohmann::json{{"path", nested(c.depth, c.objects)}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->error(), prefix + c.reason);
  }
  // The same limit holds for an element inside a list argument, and the refusal is reported under
  // the list's key.
  auto paths = dispatch("get_files_metadata", nlohmann::json{{"paths", nlohmann::json::array({nested(50'000)})}});
  ASSERT_TRUE(paths);
  EXPECT_EQ(paths->error(), "invalid args `paths` for command `get_files_metadata`: recursion limit exceeded");
}

// A 50,000-level value under a key that write_file_content never reads does not stop the call: the
// file is written and the answer is null. Standard output is captured because the write prints
// progress lines.
TEST(CallingConvention, ADeepValueUnderAKeyTheCommandDoesNotReadIsHarmless) {
  TempDir dir;
  nlohmann::json args{{"path", dir.str("doc.txt")}, {"content", "text"}, {"extra", nested(50'000, true)}};
  ::testing::internal::CaptureStdout();
  auto answer = dispatch("write_file_content", std::move(args));
  (void)::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->json, "null");
  EXPECT_EQ(read_bytes(dir / "doc.txt"), "text");
}

}  // namespace
}  // namespace host::testing
