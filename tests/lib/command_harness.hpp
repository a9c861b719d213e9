#pragma once
// Calls commands the way the window's request channel does and records the
// one answer each call gets.

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/invoke.hpp"
#include "framework/runtime.hpp"
#include "lib/commands/calling_convention.hpp"
#include "lib/commands/dispatch.hpp"

namespace host::testing {

class FakeApp : public framework::AppHandle {
 public:
  explicit FakeApp(std::filesystem::path config_dir = {}) : config_dir_(std::move(config_dir)) {}
  std::expected<std::filesystem::path, std::string> app_config_dir() const override {
    return config_dir_;
  }

 private:
  std::filesystem::path config_dir_;
};

struct Answer {
  bool ok = false;
  std::string json;  // the answer's or the rejection's JSON text

  // The rejection as the page sees it: the error string itself.
  [[nodiscard]] std::string error() const {
    auto value = nlohmann::json::parse(json);
    return value.is_string() ? value.get<std::string>() : json;
  }
  [[nodiscard]] nlohmann::json value() const { return nlohmann::json::parse(json); }
};

// A call waiting for its answer.
class PendingCall {
 public:
  PendingCall(std::string command, framework::InvokeBody body) {
    auto promise = std::make_shared<std::promise<Answer>>();
    answer_ = promise->get_future();
    call_.command = std::move(command);
    call_.body = std::move(body);
    call_.app = std::make_shared<FakeApp>();
    call_.responder = framework::Responder([promise](bool ok, std::string json) {
      promise->set_value(Answer{ok, std::move(json)});
    });
  }

  framework::Invoke& call() { return call_; }

  [[nodiscard]] bool answered_within(std::chrono::milliseconds wait) {
    return answer_.wait_for(wait) == std::future_status::ready;
  }

  Answer wait() {
    if (!answered_within(std::chrono::seconds(30))) {
      ADD_FAILURE() << "no answer for " << call_.command;
      return Answer{false, "\"<no answer>\""};
    }
    return answer_.get();
  }

 private:
  framework::Invoke call_;
  std::future<Answer> answer_;
};

// `depth` arrays (or objects, each under the key "k"), each inside the next,
// built without recursing so that any depth can be made.
inline nlohmann::json nested(int depth, bool objects = false) {
  auto empty = [&] { return objects ? nlohmann::json::object() : nlohmann::json::array(); };
  nlohmann::json value = empty();
  for (int level = 1; level < depth; ++level) {
    nlohmann::json outer = empty();
    if (objects) {
      outer["k"] = std::move(value);
    } else {
      outer.push_back(std::move(value));
    }
    value = std::move(outer);
  }
  return value;
}

// dispatch_command and its answer; nullopt when the handler refused the name.
inline std::optional<Answer> dispatch(std::string command,
                                      framework::InvokeBody body = nlohmann::json::object()) {
  PendingCall pending(std::move(command), std::move(body));
  if (!dispatch_command(pending.call())) return std::nullopt;
  return pending.wait();
}

// Runs one table row as dispatch_command would, for rows outside the table.
inline void spawn(const CommandEntry& entry, framework::Invoke& call) {
  asio::co_spawn(framework::runtime(), entry.run(entry, std::move(call)), asio::detached);
}

}  // namespace host::testing
