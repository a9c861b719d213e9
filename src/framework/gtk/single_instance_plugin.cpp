// Single instance: the first process of a user session holds the lock and
// listens; a later one hands over its working directory and arguments and ends.

#include <glib-unix.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>

#include "framework/plugins.hpp"
#include "framework/single_instance.hpp"

namespace framework {
namespace {

namespace si = single_instance;

// The process's own arguments, program path first, as the kernel holds them.
std::vector<std::string> process_arguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(file), {}};
  std::vector<std::string> args;
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find('\0', start);
    args.push_back(all.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return args;
}

class SingleInstancePlugin final : public Plugin {
 public:
  explicit SingleInstancePlugin(SecondLaunchCallback callback) : callback_(callback) {}
  ~SingleInstancePlugin() override {
    if (listen_watch_) g_source_remove(listen_watch_);
    if (deadline_timer_) g_source_remove(deadline_timer_);
    for (const auto& [fd, watch] : connection_watches_) g_source_remove(watch);
    listener_.reset();
    lock_fd_.reset();
  }

  std::string_view name() const override { return "single-instance"; }

  std::expected<void, std::string> initialize(PluginHost& host) override {
    // Without a safe place for the handshake the program still runs, alone.
    const auto dir = si::runtime_dir();
    if (!dir) return {};
    const std::string& id = host.context().config.package.identifier;
    auto lock = si::try_lock(*dir / (id + std::string(si::lock_suffix)));
    if (!lock) return {};
    const auto socket_file = *dir / (id + std::string(si::socket_suffix));
    if (!*lock) {
      const si::Frame frame{si::launch_tag, si::encode_launch({si::current_dir_text(), process_arguments()})};
      if (si::hand_over(socket_file, frame)) {
        std::cout.flush();
        std::fflush(nullptr);
        ::_exit(0);
      }
      return {};  // the running instance is not listening (yet): run on independently
    }
    lock_fd_ = std::move(**lock);
    auto listening = si::listen_at(socket_file);
    if (!listening) return {};
    listener_ = std::make_unique<si::Listener>(std::move(*listening));
    app_ = &host.app();
    watch_listener();
    return {};
  }

 private:
  // The main loop hears the listening socket only while another connection
  // may be taken on; waiting peers stay queued meanwhile.
  void watch_listener() {
    if (!listen_watch_ && listener_->accepting()) {
      listen_watch_ = g_unix_fd_add(listener_->listen_fd(), G_IO_IN, &SingleInstancePlugin::on_connection, this);
    }
  }

  static gboolean on_connection(int, GIOCondition, gpointer data) {
    auto& self = *static_cast<SingleInstancePlugin*>(data);
    for (const int fd : self.listener_->accept_waiting(si::Listener::Clock::now())) {
      self.connection_watches_[fd] =
          g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), &SingleInstancePlugin::on_input, data);
    }
    self.arm_deadline();
    if (self.listener_->accepting()) return G_SOURCE_CONTINUE;
    self.listen_watch_ = 0;
    return G_SOURCE_REMOVE;
  }

  static gboolean on_input(int fd, GIOCondition, gpointer data) {
    auto& self = *static_cast<SingleInstancePlugin*>(data);
    auto progress = self.listener_->read_from(fd);
    if (!progress.finished) return G_SOURCE_CONTINUE;
    self.connection_watches_.erase(fd);
    if (auto& peer = progress.peer) {
      if (peer->frame.tag == si::launch_tag && self.callback_) {
        auto launch = si::decode_launch(peer->frame.data);
        self.callback_(*self.app_, std::move(launch.args), std::move(launch.cwd));
      }
      si::acknowledge(*peer);
    }
    self.watch_listener();
    return G_SOURCE_REMOVE;
  }

  // One timer, for the connection whose deadline comes first.
  void arm_deadline() {
    if (deadline_timer_) return;
    const auto next = listener_->next_deadline();
    if (!next) return;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - si::Listener::Clock::now());
    deadline_timer_ = g_timeout_add(static_cast<guint>(std::max<std::int64_t>(wait.count(), 0)),
                                    &SingleInstancePlugin::on_deadline, this);
  }

  static gboolean on_deadline(gpointer data) {
    auto& self = *static_cast<SingleInstancePlugin*>(data);
    self.deadline_timer_ = 0;
    for (const int fd : self.listener_->expire(si::Listener::Clock::now())) {
      if (const auto found = self.connection_watches_.find(fd); found != self.connection_watches_.end()) {
        g_source_remove(found->second);
        self.connection_watches_.erase(found);
      }
    }
    self.arm_deadline();
    self.watch_listener();
    return G_SOURCE_REMOVE;
  }

  SecondLaunchCallback callback_;
  AppHandle* app_ = nullptr;  // borrowed; the application owns this plugin
  UniqueFd lock_fd_;
  std::unique_ptr<si::Listener> listener_;
  guint listen_watch_ = 0;
  guint deadline_timer_ = 0;
  std::map<int, guint> connection_watches_;  // connection descriptor -> its watch
};

}  // namespace

std::unique_ptr<Plugin> single_instance_plugin(SecondLaunchCallback on_second_launch) {
  return std::make_unique<SingleInstancePlugin>(on_second_launch);
}

}  // namespace framework
