// Single instance: the first process of a user session holds the lock and
// listens; a later one hands over its working directory and arguments and ends.

#include <glib-unix.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "framework/gtk/app.hpp"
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
    if (watch_) g_source_remove(watch_);
    if (listen_fd_ >= 0) ::close(listen_fd_);
    if (lock_fd_ >= 0) ::close(lock_fd_);
  }

  std::string_view name() const override { return "single-instance"; }

  std::expected<void, std::string> initialize(App& app) override {
    // Without a safe place for the handshake the program still runs, alone.
    const auto dir = si::runtime_dir();
    if (!dir) return {};
    const std::string& id = app.context().config.package.identifier;
    const auto lock = si::try_lock(*dir / (id + std::string(si::lock_suffix)));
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
    lock_fd_ = **lock;
    const auto listening = si::listen_at(socket_file);
    if (!listening) return {};
    listen_fd_ = *listening;
    app_ = &app;
    watch_ = g_unix_fd_add(listen_fd_, G_IO_IN, &SingleInstancePlugin::on_connection, this);
    return {};
  }

 private:
  static gboolean on_connection(int fd, GIOCondition, gpointer data) {
    auto& self = *static_cast<SingleInstancePlugin*>(data);
    if (auto peer = si::accept_launch(fd)) {
      if (peer->frame.tag == si::launch_tag && self.callback_) {
        auto launch = si::decode_launch(peer->frame.data);
        self.callback_(*self.app_, std::move(launch.args), std::move(launch.cwd));
      }
      si::acknowledge(*peer);
    }
    return G_SOURCE_CONTINUE;
  }

  SecondLaunchCallback callback_;
  App* app_ = nullptr;  // borrowed; the application owns this plugin
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  guint watch_ = 0;
};

}  // namespace

std::unique_ptr<Plugin> single_instance_plugin(SecondLaunchCallback on_second_launch) {
  return std::make_unique<SingleInstancePlugin>(on_second_launch);
}

}  // namespace framework
