#pragma once
// The second-launch handshake between two instances of one user: a lock file
// held with flock, and a Unix-domain socket on which the first instance hears
// the second. Toolkit-free; the window layer listens on the main loop.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// Reads one whole frame from a connected socket; nothing on a short read or a
// length over `max_length`.
[[nodiscard]] std::optional<Frame> read_frame(int fd, std::size_t max_length = 1 << 20);

// $XDG_RUNTIME_DIR, or a folder of this user's own in the temp dir (made 0700).
[[nodiscard]] std::expected<std::filesystem::path, std::string> runtime_dir();

// The working directory as text: empty when unreadable or not valid UTF-8.
[[nodiscard]] std::string current_dir_text();

// Takes the lock without waiting. A descriptor to keep open for the life of the
// process when this is the first instance; nothing when another instance holds it.
[[nodiscard]] std::expected<std::optional<int>, std::string> try_lock(const std::filesystem::path& lock_file);

// Second instance: sends the frame and waits for the acknowledgement. False
// when nobody listens (the first instance is starting or closing).
[[nodiscard]] bool hand_over(const std::filesystem::path& socket_file, const Frame& frame);

// First instance: a listening socket bound at `socket_file` (a stale file is replaced).
[[nodiscard]] std::expected<int, std::string> listen_at(const std::filesystem::path& socket_file);

// Accepts one connection from the same user, reads its frame and leaves the
// connection open for the acknowledgement; nothing when the peer is foreign or
// sent no whole frame.
struct Peer {
  int fd = -1;
  Frame frame;
};
[[nodiscard]] std::optional<Peer> accept_launch(int listen_fd);
void acknowledge(Peer& peer);

}  // namespace framework::single_instance
