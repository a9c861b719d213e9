// The second-launch handshake: its text, its frame and the lock/socket pair.

#include "framework/single_instance.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace framework::single_instance {
namespace {

// Directory, then each argument, joined by '|' and closed by one NUL: 12 + 1 + 22 + 1 + 9 + 1 + 6
// + 1 = 53 bytes.
TEST(LaunchText, CarriesDirectoryAndArgumentsSeparatedByBarsAndEndsWithNul) {
  const Launch launch{"/home/me/src", {"/usr/bin/qorvex-editor", "notes.txt", "--flag"}};
  const std::string text = encode_launch(launch);
  EXPECT_EQ(text, std::string("/home/me/src|/usr/bin/qorvex-editor|notes.txt|--flag\0", 53));
  const Launch back = decode_launch(text);
  EXPECT_EQ(back.cwd, launch.cwd);
  EXPECT_EQ(back.args, launch.args);
}

TEST(LaunchText, DecodingFollowsTheTextNotTheSendersIntent) {
  struct Case {
    const char* name;
    std::string data;
    std::string cwd;
    std::vector<std::string> args;
  };
  // Nothing is escaped, so a bar inside an argument always splits it. The first field is the
  // directory even when empty, and reading stops at the first NUL or at the end. Invalid UTF-8 is
  // replaced, not refused, and a trailing bar gives one empty argument.
  const std::vector<Case> cases = {
      {"unreadable directory sent as empty", std::string("|/bin/q\0", 8), "", {"/bin/q"}},
      {"a bar inside an argument splits it", std::string("/w|/bin/q|a|b\0", 14), "/w", {"/bin/q", "a", "b"}},
      {"bytes after the first NUL are ignored", std::string("/w|/bin/q\0|extra", 16), "/w", {"/bin/q"}},
      {"no NUL at all", "/w|/bin/q", "/w", {"/bin/q"}},
      {"invalid UTF-8 replaced", std::string("/w\xff|/bin/q\0", 11), "/w\xEF\xBF\xBD", {"/bin/q"}},
      {"empty trailing argument kept", std::string("/w|/bin/q|\0", 11), "/w", {"/bin/q", ""}},
      {"nothing but a directory", std::string("/w\0", 3), "/w", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Launch launch = decode_launch(c.data);
    EXPECT_EQ(launch.cwd, c.cwd);
    EXPECT_EQ(launch.args, c.args);
  }
}

TEST(Frame, RoundTripsAndIsRefusedWhenOversized) {
  const Frame sent{launch_tag, encode_launch({"/w", {"/bin/q"}})};
  // encode_frame puts an 8-byte header, tag then length, in front of the data.
  const std::string bytes = encode_frame(sent);
  ASSERT_EQ(bytes.size(), 8 + sent.data.size());
  const auto whole = parse_frame(bytes, max_frame_length);
  ASSERT_TRUE(whole.frame);
  EXPECT_EQ(whole.frame->tag, 1542u);
  EXPECT_EQ(whole.frame->data, sent.data);

  // Cut short anywhere, it is still on its way; a frame longer than allowed is refused.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    // Every cut, in the header or the data, gives neither a frame nor a refusal, so the caller
    // keeps reading.
    const auto partial = parse_frame(std::string_view(bytes).substr(0, cut), max_frame_length);
    EXPECT_FALSE(partial.frame);
    EXPECT_FALSE(partial.refused);
  }
  EXPECT_TRUE(parse_frame(bytes, 4).refused);
  // The header alone is enough to refuse: a length above the limit is turned down before any data
  // arrives.
  EXPECT_TRUE(parse_frame(std::string_view(bytes).substr(0, 8), 4).refused);
}

class Handshake : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process and test, so runs side by side share no lock or socket path.
    dir_ = std::filesystem::temp_directory_path() /
           ("qorvex-si-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(Handshake, OnlyOneHolderOfTheLockAtATime) {
  const auto lock = dir_ / "id-sim";
  // The outer result says whether trying worked; the optional inside holds the lock and is empty
  // while another holder has it, even one in this same process.
  auto first = try_lock(lock);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->has_value());
  auto second = try_lock(lock);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->has_value());
  first->reset();
  auto third = try_lock(lock);
  ASSERT_TRUE(third && third->has_value());  // released with its holder
}

TEST_F(Handshake, SecondLaunchWaitsForTheAcknowledgementOfTheListener) {
  const auto socket_file = dir_ / "id-siw";
  const Frame frame{launch_tag, encode_launch({"/w", {"/bin/q", "file.txt"}})};
  EXPECT_FALSE(hand_over(socket_file, frame));  // nobody listens yet: run on alone

  auto listening = listen_at(socket_file);
  ASSERT_TRUE(listening) << listening.error();
  Listener listener(std::move(*listening));
  std::optional<Frame> heard;
  std::thread first_instance([&] {
    // The listening socket is non-blocking, as the main loop watches it.
    std::vector<int> open;
    // At most 500 rounds 10 ms apart, about five seconds, before the thread gives up and the
    // assertions below fail.
    for (int tries = 0; tries < 500 && !heard; ++tries) {
      for (const int fd : listener.accept_waiting(Listener::Clock::now())) open.push_back(fd);
      // Each round reads every open connection once; unfinished ones go back on the list, finished
      // ones without a peer are dropped.
      for (const int fd : std::exchange(open, {})) {
        auto progress = listener.read_from(fd);
        if (!progress.finished) {
          open.push_back(fd);
        } else if (progress.peer) {
          heard = progress.peer->frame;
          acknowledge(*progress.peer);
        }
      }
      if (!heard) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  // Runs here while first_instance polls; hand_over returns true only once the listener's
  // acknowledgement arrives.
  EXPECT_TRUE(hand_over(socket_file, frame));
  first_instance.join();
  ASSERT_TRUE(heard);
  EXPECT_EQ(heard->tag, launch_tag);
  EXPECT_EQ(decode_launch(heard->data).args, (std::vector<std::string>{"/bin/q", "file.txt"}));
}

// Peers of the listener: connected sockets whose other end the test holds.
class ListenerTest : public Handshake {
 protected:
  void SetUp() override {
    Handshake::SetUp();
    auto listening = listen_at(dir_ / "id-siw");
    ASSERT_TRUE(listening) << listening.error();
    listener_.emplace(std::move(*listening));
  }
  void TearDown() override {
    peers_.clear();
    listener_.reset();
    Handshake::TearDown();
  }

  // Connects a client to the listener's path and keeps it in peers_, so the test's end stays open
  // until TearDown.
  int connect_peer() {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (dir_ / "id-siw").string();
    // Copies the closing NUL as well.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    EXPECT_EQ(::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    peers_.push_back(std::move(fd));
    return peers_.back().get();
  }
  static void send_bytes(int fd, std::string_view bytes) {
    // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
    // SIGPIPE.
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }

  std::optional<Listener> listener_;
  std::vector<UniqueFd> peers_;
  // A fixed start; the tests pass times built from it to accept_waiting and expire, and deadlines
  // follow those times, not the clock.
  const Listener::Clock::time_point start_ = Listener::Clock::now();
};

TEST_F(ListenerTest, AFrameSentByteByByteArrivesWithoutTheListenerEverWaiting) {
  const int peer = connect_peer();
  const auto taken = listener_->accept_waiting(start_);
  ASSERT_EQ(taken.size(), 1u);
  const std::string bytes = encode_frame({launch_tag, encode_launch({"/w", {"/bin/q"}})});
  // Nothing sent yet: the read answers at once that more is due.
  EXPECT_FALSE(listener_->read_from(taken[0]).finished);
  // Every byte but the last, one at a time; each read returns unfinished without blocking.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    send_bytes(peer, bytes.substr(i, 1));
    EXPECT_FALSE(listener_->read_from(taken[0]).finished) << "after byte " << i;
  }
  send_bytes(peer, bytes.substr(bytes.size() - 1));
  auto progress = listener_->read_from(taken[0]);
  ASSERT_TRUE(progress.finished);
  ASSERT_TRUE(progress.peer);
  EXPECT_EQ(decode_launch(progress.peer->frame.data).args, std::vector<std::string>{"/bin/q"});
  acknowledge(*progress.peer);
  char ack = 0;
  // The acknowledgement reaches the peer as a byte to read.
  EXPECT_EQ(::recv(peer, &ack, 1, 0), 1);
  // A finished connection is no longer counted.
  EXPECT_EQ(listener_->in_progress(), 0u);
}

TEST_F(ListenerTest, EachConnectionHasOneDeadlineFromItsAcceptanceHoweverOftenItSends) {
  const int trickling = connect_peer();
  const auto first = listener_->accept_waiting(start_);
  ASSERT_EQ(first.size(), 1u);
  const int later = connect_peer();
  const auto second = listener_->accept_waiting(start_ + std::chrono::seconds(1));
  ASSERT_EQ(second.size(), 1u);
  // The earliest deadline is the first connection's, accepted at start_; the second came a second
  // later.
  EXPECT_EQ(listener_->next_deadline(), start_ + Listener::handshake_time);

  // A byte now and then does not move the deadline on.
  send_bytes(trickling, "\x06");
  EXPECT_FALSE(listener_->read_from(first[0]).finished);
  // One millisecond short of the deadline nothing expires; at the deadline itself expire returns
  // the first descriptor.
  EXPECT_TRUE(listener_->expire(start_ + Listener::handshake_time - std::chrono::milliseconds(1)).empty());
  send_bytes(trickling, "\x06");
  EXPECT_FALSE(listener_->read_from(first[0]).finished);
  EXPECT_EQ(listener_->expire(start_ + Listener::handshake_time), first);
  EXPECT_EQ(listener_->in_progress(), 1u);
  // Only the later connection is left, so the next deadline is its own, from start_ plus one
  // second.
  EXPECT_EQ(listener_->next_deadline(), start_ + std::chrono::seconds(1) + Listener::handshake_time);

  // The expired peer sees its connection closed.
  char ack = 0;
  // recv returning 0 is end of stream: the listener closed its side on expiry.
  EXPECT_EQ(::recv(trickling, &ack, 1, 0), 0);
  (void)later;
}

TEST_F(ListenerTest, SilentPeersBeyondTheBoundWaitTheirTurnAndALaunchBehindThemIsHeard) {
  for (std::size_t i = 0; i < Listener::max_in_progress; ++i) connect_peer();
  auto taken = listener_->accept_waiting(start_);
  EXPECT_EQ(taken.size(), Listener::max_in_progress);
  // Once full, accept_waiting takes nothing more; further connections wait in the socket's
  // backlog, unread, even one whose frame is complete.
  EXPECT_FALSE(listener_->accepting());

  // Two more silent ones and a real launch queue up behind them, untaken.
  connect_peer();
  connect_peer();
  const int launch = connect_peer();
  send_bytes(launch, encode_frame({launch_tag, encode_launch({"/w", {"/bin/q"}})}));
  EXPECT_TRUE(listener_->accept_waiting(start_).empty());
  // The silent ones have sent nothing, so each read leaves them unfinished.
  for (const int fd : taken) EXPECT_FALSE(listener_->read_from(fd).finished);

  // Their deadline passes; the rest are taken on, the launch among them.
  EXPECT_EQ(listener_->expire(start_ + Listener::handshake_time).size(), Listener::max_in_progress);
  taken = listener_->accept_waiting(start_ + Listener::handshake_time);
  ASSERT_EQ(taken.size(), 3u);
  std::optional<Peer> heard;
  for (const int fd : taken) {
    // Only the launch, whose frame was already waiting, finishes with a peer on this one read.
    if (auto progress = listener_->read_from(fd); progress.peer) heard = std::move(progress.peer);
  }
  ASSERT_TRUE(heard);
  EXPECT_EQ(decode_launch(heard->frame.data).cwd, "/w");
  acknowledge(*heard);
}

TEST_F(ListenerTest, APeerThatLeavesEarlyOrAnnouncesTooMuchIsClosed) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string oversized(8, '\0');
  // A header made by hand: tag and length as native 4-byte integers, the length one past
  // max_frame_length, with no data after it.
  const std::uint32_t tag = launch_tag, length = max_frame_length + 1;
  std::memcpy(oversized.data(), &tag, 4);
  std::memcpy(oversized.data() + 4, &length, 4);
  const std::string whole = encode_frame({launch_tag, "/w|/bin/q"});
  for (const auto& c : std::vector<Case>{{"leaves before the header is whole", whole.substr(0, 5)},
                                         {"leaves before the data is whole", whole.substr(0, whole.size() - 1)},
                                         {"announces more than a frame may hold", oversized}}) {
    SCOPED_TRACE(c.name);
    const int peer = connect_peer();
    const auto taken = listener_->accept_waiting(start_);
    ASSERT_EQ(taken.size(), 1u);
    send_bytes(peer, c.bytes);
    ::shutdown(peer, SHUT_WR);
    auto progress = listener_->read_from(taken[0]);
    // Each case ends the connection with no peer, and the listener stops counting it; the
    // oversized one is refused from its header.
    EXPECT_TRUE(progress.finished);
    EXPECT_FALSE(progress.peer);
    EXPECT_EQ(listener_->in_progress(), 0u);
  }
}

}  // namespace
}  // namespace framework::single_instance
