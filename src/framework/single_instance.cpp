/*
 * Implements both sides of the second-launch handshake over POSIX calls. The first instance takes
 * an exclusive, non-blocking flock on the lock file and then listens on a Unix socket. A later
 * instance fails the lock, connects, sends one frame holding a tag, a length and the encoded
 * launch, and blocks until a one-byte acknowledgement arrives. On the listening side, Listener
 * accepts only connections from the same user. It reads each one without blocking until
 * parse_frame returns a whole frame, and drops any that pass their deadline or claim an oversized
 * length. The caller then acts on the Peer and calls acknowledge.
 */
#include "framework/single_instance.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "framework/utf8.hpp"

namespace framework::single_instance {
namespace {

std::string os_reason(int error) {
  return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")";
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE that would end the
    // process.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes sent with data still left is treated as failure, so the loop cannot spin without
    // progress.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool read_all(int fd, char* into, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::recv(fd, into, size, 0);
    if (n < 0 && errno == EINTR) continue;
    // recv returning 0 means the peer closed before all size bytes came, which is a failure.
    if (n <= 0) return false;
    into += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

constexpr std::size_t header_length = 8;

std::optional<sockaddr_un> socket_address(const std::filesystem::path& file) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = file.native();
  // sun_path needs room for the terminating NUL, so a path exactly its size is refused too.
  if (text.size() >= sizeof(address.sun_path)) return std::nullopt;
  // Copies size + 1 bytes so the NUL from c_str ends sun_path.
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

}  // namespace

std::string encode_launch(const Launch& launch) {
  std::string text = launch.cwd;
  // cwd always comes first and each argument gets a leading bar: cwd /w with args a and b gives
  // /w|a|b, followed by a NUL.
  for (const auto& arg : launch.args) text += "|" + arg;
  text.push_back('\0');
  return text;
}

Launch decode_launch(std::string_view data) {
  // Everything from the first NUL on, including the terminator encode_launch adds, is dropped
  // before decoding.
  data = data.substr(0, data.find('\0'));
  const std::string text = utf8_lossy(data);
  Launch launch;
  const std::size_t first = text.find('|');
  launch.cwd = text.substr(0, first);
  // With no bar at all, the whole text is the cwd and args stays empty.
  if (first == std::string::npos) return launch;
  for (std::size_t start = first + 1;;) {
    const std::size_t bar = text.find('|', start);
    // With bar at npos, bar - start is huge and substr clamps it to the end. Two bars in a row
    // give an empty argument.
    launch.args.push_back(text.substr(start, bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return launch;
}

std::string encode_frame(const Frame& frame) {
  const auto length = static_cast<std::uint32_t>(frame.data.size());
  std::string bytes(8, '\0');
  // Host order through memcpy, so neither side depends on alignment; both ends are processes on
  // one machine.
  std::memcpy(bytes.data(), &frame.tag, 4);
  std::memcpy(bytes.data() + 4, &length, 4);
  return bytes + frame.data;
}

FrameProgress parse_frame(std::string_view received, std::size_t max_length) {
  // Returning neither a frame nor refused tells the caller to read more.
  if (received.size() < header_length) return {};
  Frame frame;
  std::uint32_t length = 0;
  std::memcpy(&frame.tag, received.data(), 4);
  std::memcpy(&length, received.data() + 4, 4);
  // Checked from the header alone, so an oversized claim is refused before any of its data is
  // waited for.
  if (length > max_length) return {.frame = std::nullopt, .refused = true};
  if (received.size() < header_length + length) return {};
  frame.data.assign(received.substr(header_length, length));
  return {.frame = std::move(frame), .refused = false};
}

std::expected<std::filesystem::path, std::string> runtime_dir() {
  // An unset or empty variable falls through to a folder in the temp dir.
  if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) return std::filesystem::path(dir);
  std::error_code error;
  auto dir = std::filesystem::temp_directory_path(error) / ("qorvex-" + std::to_string(::getuid()));
  // EEXIST is accepted, because the checks below run whether the folder was made now or earlier.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(os_reason(errno));
  struct stat info{};
  // Someone else's folder in a shared temp dir must not carry our handshake.
  if (::lstat(dir.c_str(), &info) != 0) return std::unexpected(os_reason(errno));
  // The folder must be a real directory owned by this user with no group or other bits: 0700
  // passes, 0755 fails.
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
    return std::unexpected("unsafe runtime folder " + dir.string());
  return dir;
}

std::string current_dir_text() {
  std::error_code error;
  const auto cwd = std::filesystem::current_path(error);
  // A path that is not valid UTF-8 gives empty text, because a lossy copy would name a different
  // path.
  if (error || utf8_lossy(cwd.native()) != cwd.native()) return {};
  return cwd.native();
}

std::expected<std::optional<UniqueFd>, std::string> try_lock(const std::filesystem::path& lock_file) {
  // O_CREAT makes the file on first start; only its flock matters, never its content.
  UniqueFd fd(::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd) return std::unexpected(os_reason(errno));
  // LOCK_NB makes a held lock fail with EWOULDBLOCK instead of waiting. The lock lasts as long as
  // the returned descriptor stays open.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) return std::optional(std::move(fd));
  // Saved before reset, because the close in reset may change errno.
  const int error = errno;
  fd.reset();
  if (error == EWOULDBLOCK) return std::nullopt;
  return std::unexpected(os_reason(error));
}

bool hand_over(const std::filesystem::path& socket_file, const Frame& frame) {
  const auto address = socket_address(socket_file);
  if (!address) return false;
  const UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return false;
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) return false;
  char ack = 0;
  // The acknowledgement's value is ignored: any byte means handled, and EOF before it counts as
  // failure.
  return write_all(fd.get(), encode_frame(frame)) && read_all(fd.get(), &ack, 1);
}

std::expected<UniqueFd, std::string> listen_at(const std::filesystem::path& socket_file) {
  const auto address = socket_address(socket_file);
  if (!address) return std::unexpected("socket path too long: " + socket_file.string());
  // Non-blocking, as Listener requires, so accept4 on an empty queue returns at once instead of
  // waiting.
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd) return std::unexpected(os_reason(errno));
  // Only the lock holder gets here, so a file left at the path is a dead instance's.
  ::unlink(socket_file.c_str());
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::listen(fd.get(), 8) != 0) {
    return std::unexpected(os_reason(errno));
  }
  ::chmod(socket_file.c_str(), 0600);
  return fd;
}

void acknowledge(Peer& peer) {
  // A peer already acknowledged has an empty fd, so a second call does nothing.
  if (!peer.fd) return;
  // One byte into an empty socket buffer: never waits.
  (void)::send(peer.fd.get(), "\1", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  // Closing after the byte lets the other instance's read_all finish.
  peer.fd.reset();
}

Listener::Listener(UniqueFd listen_fd) : listen_fd_(std::move(listen_fd)) {}

std::vector<int> Listener::accept_waiting(Clock::time_point now) {
  std::vector<int> taken;
  // Stops once max_in_progress connections are open; the rest wait in the socket's backlog for
  // later calls.
  while (accepting()) {
    UniqueFd fd(::accept4(listen_fd_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!fd) {
      // EINTR and ECONNABORTED lose only this attempt; any other error, including EAGAIN, ends the
      // loop.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      break;  // nothing more waiting (or the socket failed: the main loop tries again)
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    // On continue, fd leaves scope and closes the connection, whether the credential query failed
    // or the uid is another user's.
    if (::getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) continue;
    // The descriptor number is both the map key and what the caller watches, so it is read before
    // fd moves into the map.
    const int number = fd.get();
    connections_.emplace(number, Connection{std::move(fd), now + handshake_time, {}});
    taken.push_back(number);
  }
  return taken;
}

Listener::Progress Listener::read_from(int fd) {
  const auto found = connections_.find(fd);
  // A descriptor the listener no longer holds, for instance one already expired, reports finished
  // with no peer.
  if (found == connections_.end()) return {.finished = true, .peer = std::nullopt};
  std::string& received = found->second.received;
  for (;;) {
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    // Nothing more to read for now: not finished, so the caller keeps watching this descriptor.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {};
    if (n <= 0) break;  // the peer left (or failed) before its frame was whole
    received.append(buffer, static_cast<std::size_t>(n));
    auto progress = parse_frame(received, max_frame_length);
    // An oversized length closes the connection instead of waiting for its data.
    if (progress.refused) break;
    if (progress.frame) {
      // The fd moves into the Peer before the entry is erased, so the connection stays open for
      // acknowledge.
      Peer peer{std::move(found->second.fd), std::move(*progress.frame)};
      connections_.erase(found);
      return {.finished = true, .peer = std::move(peer)};
    }
  }
  close_connection(fd);
  return {.finished = true, .peer = std::nullopt};
}

std::vector<int> Listener::expire(Clock::time_point now) {
  std::vector<int> expired;
  // Gathered first and closed afterwards, because erasing map entries during this loop would break
  // its iteration.
  for (const auto& [fd, connection] : connections_) {
    if (connection.deadline <= now) expired.push_back(fd);
  }
  for (const int fd : expired) close_connection(fd);
  return expired;
}

std::optional<Listener::Clock::time_point> Listener::next_deadline() const {
  std::optional<Clock::time_point> earliest;
  // A linear pass over at most max_in_progress entries; it returns nothing when no connection is
  // open.
  for (const auto& [fd, connection] : connections_) {
    if (!earliest || connection.deadline < *earliest) earliest = connection.deadline;
  }
  return earliest;
}

void Listener::close_connection(int fd) { connections_.erase(fd); }

}  // namespace framework::single_instance
