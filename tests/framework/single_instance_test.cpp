// The second-launch handshake: its text, its frame and the lock/socket pair.

#include "framework/single_instance.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

namespace framework::single_instance {
namespace {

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

TEST(Frame, RoundTripsThroughASocketAndRefusesShortOrOversizedFrames) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  const Frame sent{launch_tag, encode_launch({"/w", {"/bin/q"}})};
  const std::string bytes = encode_frame(sent);
  ASSERT_EQ(bytes.size(), 8 + sent.data.size());
  ASSERT_EQ(::write(pair[0], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  const auto received = read_frame(pair[1]);
  ASSERT_TRUE(received);
  EXPECT_EQ(received->tag, 1542u);
  EXPECT_EQ(received->data, sent.data);

  // A frame longer than allowed is not read; nor is one cut short.
  ASSERT_EQ(::write(pair[0], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  EXPECT_FALSE(read_frame(pair[1], 4));
  ::close(pair[0]);
  ::close(pair[1]);
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  ASSERT_EQ(::write(pair[0], bytes.data(), bytes.size() - 3), static_cast<ssize_t>(bytes.size() - 3));
  ::close(pair[0]);
  EXPECT_FALSE(read_frame(pair[1]));
  ::close(pair[1]);
}

class Handshake : public ::testing::Test {
 protected:
  void SetUp() override {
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
  auto first = try_lock(lock);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->has_value());
  auto second = try_lock(lock);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->has_value());
  ::close(**first);
  auto third = try_lock(lock);
  ASSERT_TRUE(third && third->has_value());  // released with its holder
  ::close(**third);
}

TEST_F(Handshake, SecondLaunchWaitsForTheAcknowledgementOfTheListener) {
  const auto socket_file = dir_ / "id-siw";
  const Frame frame{launch_tag, encode_launch({"/w", {"/bin/q", "file.txt"}})};
  EXPECT_FALSE(hand_over(socket_file, frame));  // nobody listens yet: run on alone

  auto listening = listen_at(socket_file);
  ASSERT_TRUE(listening) << listening.error();
  std::optional<Frame> heard;
  std::thread first_instance([&] {
    // The listening socket is non-blocking, as the main loop watches it.
    for (int tries = 0; tries < 500 && !heard; ++tries) {
      if (auto peer = accept_launch(*listening)) {
        heard = peer->frame;
        acknowledge(*peer);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
  });
  EXPECT_TRUE(hand_over(socket_file, frame));
  first_instance.join();
  ASSERT_TRUE(heard);
  EXPECT_EQ(heard->tag, launch_tag);
  EXPECT_EQ(decode_launch(heard->data).args, (std::vector<std::string>{"/bin/q", "file.txt"}));
  ::close(*listening);
}

}  // namespace
}  // namespace framework::single_instance
