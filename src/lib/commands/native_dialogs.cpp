#include "lib/commands/native_dialogs.hpp"

#include <memory>

#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/experimental/concurrent_channel.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include "framework/utf8.hpp"

namespace host {
namespace {

// Room for exactly one message: the chosen path, or nothing.
using OneSlot = asio::experimental::concurrent_channel<void(asio::error_code, std::optional<std::string>)>;

// The sending end, owned by the dialog's completion callback. Sending never
// waits, as only this one message is ever sent; a send after the command has
// given up fails and the choice is dropped. Destroyed unsent, it closes the
// channel so the command stops waiting.
class SendingEnd {
 public:
  explicit SendingEnd(std::shared_ptr<OneSlot> channel) : channel_(std::move(channel)) {}
  SendingEnd(SendingEnd&& other) noexcept : channel_(std::move(other.channel_)) {}
  SendingEnd& operator=(SendingEnd&&) = delete;
  ~SendingEnd() {
    if (channel_) channel_->close();
  }

  void operator()(std::optional<std::filesystem::path> chosen) {
    if (!channel_) return;
    std::optional<std::string> text;
    if (chosen) text = framework::utf8_lossy(chosen->native());
    (void)channel_->try_send(asio::error_code{}, std::move(text));
    channel_.reset();
  }

 private:
  std::shared_ptr<OneSlot> channel_;
};

// The editor's one window. Its dialogs are modal to it, so a dialog cannot end
// up behind the editor while the page waits for the answer.
framework::DialogRequest editor_dialog() {
  framework::DialogRequest request;
  request.owner_window = "main";
  return request;
}

}  // namespace

asio::awaitable<DialogAnswer> await_dialog(const framework::AppHandle& app, framework::DialogKind kind,
                                           framework::DialogRequest request,
                                           std::chrono::steady_clock::duration timeout) {
  using namespace asio::experimental::awaitable_operators;
  const auto executor = co_await asio::this_coro::executor;
  auto channel = std::make_shared<OneSlot>(executor, 1);
  const auto dialogs = app.dialogs();
  if (!dialogs) co_return std::nullopt;  // no dialog can be shown: as if its callback was dropped
  dialogs->show(kind, std::move(request), SendingEnd(channel));

  asio::steady_timer timer(executor, timeout);
  constexpr auto tupled = asio::experimental::as_tuple(asio::use_awaitable);
  auto outcome = co_await (channel->async_receive(tupled) || timer.async_wait(tupled));
  if (outcome.index() == 0) {
    auto [closed, chosen] = std::get<0>(std::move(outcome));
    if (closed) co_return std::nullopt;  // the callback was dropped uncalled
    co_return std::move(chosen);
  }
  // A message that arrived together with the timer's end still counts.
  std::optional<DialogAnswer> waiting;
  channel->try_receive([&](asio::error_code closed, std::optional<std::string> chosen) {
    if (!closed) waiting = std::move(chosen);
  });
  if (waiting) co_return std::move(*waiting);
  channel->close();  // a later choice fails to send and is dropped
  co_return std::unexpected(std::string("Dialog timeout"));
}

asio::awaitable<DialogAnswer> open_file_dialog(const framework::AppHandle& app) {
  co_return co_await await_dialog(app, framework::DialogKind::pick_file, editor_dialog(), dialog_timeout);
}

asio::awaitable<DialogAnswer> save_file_dialog(const framework::AppHandle& app, std::string default_name) {
  framework::DialogRequest request = editor_dialog();
  request.file_name = std::move(default_name);  // unchanged, also when empty
  co_return co_await await_dialog(app, framework::DialogKind::save_file, std::move(request), dialog_timeout);
}

asio::awaitable<DialogAnswer> open_folder_dialog(const framework::AppHandle& app) {
  co_return co_await await_dialog(app, framework::DialogKind::pick_folder, editor_dialog(), dialog_timeout);
}

}  // namespace host
