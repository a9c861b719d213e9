#pragma once
// The second-launch handshake between two instances of one user: a lock file
// held with flock, and a Unix-domain socket on which the first instance hears
// the second. Toolkit-free; the window layer listens on the main loop.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/unique_fd.hpp"

namespace framework::single_instance {

inline constexpr std::uint32_t launch_tag = 1542;
inline constexpr std::string_view lock_suffix = "-sim";
inline constexpr std::string_view socket_suffix = "-siw";

struct Launch {
  std::string cwd;
  std::vector<std::string> args;  // program path first
};

// "cwd|arg0|arg1...\0" as UTF-8.
[[nodiscard]] std::string encode_launch(const Launch& launch);
// Takes the data up to the first NUL, replaces invalid UTF-8, splits at every "|":
// the first piece is the working directory, the rest the arguments.
[[nodiscard]] Launch decode_launch(std::string_view data);

// On the wire: tag and length (host order, 32 bits each), then the data.
// The receiver answers with one byte once it has handled the frame.
struct Frame {
  std::uint32_t tag = 0;
  std::string data;
};
[[nodiscard]] std::string encode_frame(const Frame& frame);
// How much of one frame `received` holds: the frame once it is whole; nothing
// while more is due; refused when its length is over `max_length`.
struct FrameProgress {
  std::optional<Frame> frame;
  bool refused = false;
};
[[nodiscard]] FrameProgress parse_frame(std::string_view received, std::size_t max_length);

inline constexpr std::size_t max_frame_length = 1 << 20;

// $XDG_RUNTIME_DIR, or a folder of this user's own in the temp dir (made 0700).
[[nodiscard]] std::expected<std::filesystem::path, std::string> runtime_dir();

// The working directory as text: empty when unreadable or not valid UTF-8.
[[nodiscard]] std::string current_dir_text();

// Takes the lock without waiting. A descriptor to keep open for the life of the
// process when this is the first instance; nothing when another instance holds it.
[[nodiscard]] std::expected<std::optional<UniqueFd>, std::string> try_lock(const std::filesystem::path& lock_file);

// Second instance: sends the frame and waits for the acknowledgement. False
// when nobody listens (the first instance is starting or closing).
[[nodiscard]] bool hand_over(const std::filesystem::path& socket_file, const Frame& frame);

// First instance: a listening socket bound at `socket_file` (a stale file is replaced).
[[nodiscard]] std::expected<UniqueFd, std::string> listen_at(const std::filesystem::path& socket_file);

// A connection whose frame has arrived, left open for the acknowledgement.
struct Peer {
  UniqueFd fd;
  Frame frame;
};
// Answers the peer that its frame was handled, and closes the connection.
void acknowledge(Peer& peer);

// The first instance's side: the listening socket and the connections whose
// frame is still on its way, driven by the main loop. Nothing here waits:
// reads take what has arrived, every connection has one deadline counted from
// its acceptance, and no more than `max_in_progress` are open at once, so a
// peer that sends nothing, or a byte now and then, holds nothing up. Main
// thread (or any one thread).
class Listener {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t max_in_progress = 8;
  static constexpr Clock::duration handshake_time = std::chrono::seconds(2);

  explicit Listener(UniqueFd listen_fd);  // the socket must be non-blocking
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  [[nodiscard]] int listen_fd() const { return listen_fd_.get(); }
  // Whether another connection may be taken on now.
  [[nodiscard]] bool accepting() const { return connections_.size() < max_in_progress; }
  [[nodiscard]] std::size_t in_progress() const { return connections_.size(); }

  // Takes on the connections waiting on the socket while accepting(); those
  // of another user are closed at once. The descriptors taken on, to watch.
  std::vector<int> accept_waiting(Clock::time_point now);

  // What a connection has become after reading what it sent so far.
  struct Progress {
    bool finished = false;     // no longer the listener's: `peer` is set, or it was closed
    std::optional<Peer> peer;  // a whole frame
  };
  Progress read_from(int fd);

  // Closes the connections whose deadline has passed; their descriptors.
  std::vector<int> expire(Clock::time_point now);
  // The earliest deadline of the connections in progress.
  [[nodiscard]] std::optional<Clock::time_point> next_deadline() const;

 private:
  struct Connection {
    UniqueFd fd;
    Clock::time_point deadline;
    std::string received;
  };
  void close_connection(int fd);

  UniqueFd listen_fd_;
  std::map<int, Connection> connections_;  // by descriptor
};

}  // namespace framework::single_instance
