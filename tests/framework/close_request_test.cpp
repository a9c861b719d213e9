// Closing a window its user asked to close: the page has its say, within a bound.

#include "framework/close_request.hpp"

#include <gtest/gtest.h>

namespace framework {
namespace {

using Step = CloseRequest::Step;
using Reply = CloseRequest::Reply;
using namespace std::chrono_literals;

const CloseRequest::Clock::time_point start{};

TEST(CloseRequest, ClosesOnlyOnThePagesWordOrSilence) {
  struct Case {
    const char* name;
    Reply reply;
    Step step;
    bool closing;
  };
  const Case cases[] = {
      {"the page agrees", Reply::close, Step::close, true},
      {"the page refuses", Reply::stay, Step::stay, false},
      {"the page asks its user", Reply::asking, Step::await_answer, false},
      {"the page cannot be asked", Reply::failed, Step::close, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CloseRequest request;
    ASSERT_EQ(request.requested(start), Step::ask_page);
    EXPECT_EQ(request.deadline(), start + close_reply_bound);
    EXPECT_EQ(request.replied(request.question(), c.reply), c.step);
    EXPECT_EQ(request.closing(), c.closing);
  }
}

TEST(CloseRequest, TheUsersAnswerDecidesHoweverLongItTakes) {
  for (const auto& [answer, step] : {std::pair{Reply::close, Step::close}, std::pair{Reply::stay, Step::stay},
                                     std::pair{Reply::failed, Step::close}}) {
    CloseRequest request;
    ASSERT_EQ(request.requested(start), Step::ask_page);
    ASSERT_EQ(request.replied(request.question(), Reply::asking), Step::await_answer);
    // The bound is for the page's first reply, not for a user thinking it over.
    EXPECT_EQ(request.deadline_reached(start + 10 * close_reply_bound), Step::none);
    EXPECT_EQ(request.answered(answer), step);
    EXPECT_EQ(request.closing(), step == Step::close);
  }
}

// A silent page may hold unsaved work: the user decides, not the clock.
TEST(CloseRequest, APageThatDoesNotReplyInTimeHasTheUserAsked) {
  CloseRequest request;
  ASSERT_EQ(request.requested(start), Step::ask_page);
  EXPECT_EQ(request.deadline_reached(start + close_reply_bound - 1ms), Step::none);
  // The window closing again in the meantime does not move the deadline.
  EXPECT_EQ(request.requested(start + 2s), Step::none);
  EXPECT_EQ(request.deadline(), start + close_reply_bound);
  EXPECT_EQ(request.deadline_reached(start + close_reply_bound), Step::ask_user);
  EXPECT_TRUE(request.asking_user());
  EXPECT_FALSE(request.closing());
  // Closing once more while the user is asked asks nothing twice.
  EXPECT_EQ(request.requested(start + 6s), Step::none);
  EXPECT_EQ(request.deadline_reached(start + 7s), Step::none);

  EXPECT_EQ(request.user_chose(CloseRequest::Choice::close, start + 8s), Step::close);
  EXPECT_TRUE(request.closing());
  // Nothing the page says later brings the window back.
  EXPECT_EQ(request.replied(request.question(), Reply::stay), Step::none);
  EXPECT_EQ(request.answered(Reply::stay), Step::none);
  EXPECT_EQ(request.user_chose(CloseRequest::Choice::wait, start + 9s), Step::none);
  EXPECT_TRUE(request.closing());
}

TEST(CloseRequest, WaitingGivesThePageAnotherWhileAndItsReplyStillDecides) {
  CloseRequest request;
  ASSERT_EQ(request.requested(start), Step::ask_page);
  const auto question = request.question();
  ASSERT_EQ(request.deadline_reached(start + close_reply_bound), Step::ask_user);
  EXPECT_EQ(request.user_chose(CloseRequest::Choice::wait, start + 20s), Step::keep_waiting);
  EXPECT_EQ(request.deadline(), start + 20s + close_reply_bound);
  EXPECT_FALSE(request.asking_user());
  // Still silent at the new deadline: the user is asked again.
  EXPECT_EQ(request.deadline_reached(start + 20s + close_reply_bound), Step::ask_user);
  // The page wakes while the user is asked: its reply to the question it was sent counts.
  EXPECT_EQ(request.replied(question, Reply::stay), Step::stay);
  EXPECT_FALSE(request.asking_user());
  EXPECT_FALSE(request.closing());
  EXPECT_EQ(request.user_chose(CloseRequest::Choice::close, start + 40s), Step::none);
  EXPECT_FALSE(request.closing());
}

TEST(CloseRequest, APageThatWakesWhileTheUserIsAskedMayStillAskItsOwnQuestion) {
  CloseRequest request;
  ASSERT_EQ(request.requested(start), Step::ask_page);
  ASSERT_EQ(request.deadline_reached(start + close_reply_bound), Step::ask_user);
  EXPECT_EQ(request.replied(request.question(), Reply::asking), Step::await_answer);
  EXPECT_EQ(request.answered(Reply::close), Step::close);
  EXPECT_TRUE(request.closing());
}

TEST(CloseRequest, AfterStayingTheNextRequestIsANewQuestion) {
  CloseRequest request;
  ASSERT_EQ(request.requested(start), Step::ask_page);
  const auto first = request.question();
  ASSERT_EQ(request.replied(first, Reply::asking), Step::await_answer);
  ASSERT_EQ(request.answered(Reply::stay), Step::stay);
  // A timer of the first question that fires now finds nothing to do.
  EXPECT_EQ(request.deadline_reached(start + close_reply_bound), Step::none);

  ASSERT_EQ(request.requested(start + 1min), Step::ask_page);
  EXPECT_NE(request.question(), first);
  EXPECT_EQ(request.deadline(), start + 1min + close_reply_bound);
  EXPECT_EQ(request.replied(first, Reply::close), Step::none);
  EXPECT_FALSE(request.closing());
  EXPECT_EQ(request.replied(request.question(), Reply::asking), Step::await_answer);
}

TEST(CloseRequest, ARepeatedRequestWhileTheUserIsAskedChecksThatThePageIsAlive) {
  CloseRequest alive;
  ASSERT_EQ(alive.requested(start), Step::ask_page);
  ASSERT_EQ(alive.replied(alive.question(), Reply::asking), Step::await_answer);
  ASSERT_EQ(alive.requested(start + 30s), Step::ask_page);
  // Still asking: the answer already awaited is the one that counts; none is awaited twice.
  EXPECT_EQ(alive.replied(alive.question(), Reply::asking), Step::none);
  EXPECT_EQ(alive.deadline_reached(start + 30s + close_reply_bound), Step::none);
  EXPECT_EQ(alive.answered(Reply::close), Step::close);

  CloseRequest hung;
  ASSERT_EQ(hung.requested(start), Step::ask_page);
  ASSERT_EQ(hung.replied(hung.question(), Reply::asking), Step::await_answer);
  ASSERT_EQ(hung.requested(start + 30s), Step::ask_page);
  EXPECT_EQ(hung.deadline_reached(start + 30s + close_reply_bound), Step::ask_user);
  EXPECT_EQ(hung.user_chose(CloseRequest::Choice::close, start + 40s), Step::close);
}

TEST(CloseRequest, AClosingByThePageItselfAsksNothing) {
  CloseRequest silent;
  ASSERT_EQ(silent.requested(start), Step::ask_page);
  ASSERT_EQ(silent.deadline_reached(start + close_reply_bound), Step::ask_user);
  EXPECT_EQ(silent.forced(), Step::close);
  EXPECT_EQ(silent.user_chose(CloseRequest::Choice::wait, start + 6s), Step::none);
  EXPECT_TRUE(silent.closing());

  CloseRequest idle;
  EXPECT_EQ(idle.forced(), Step::close);
  EXPECT_EQ(idle.forced(), Step::none);

  CloseRequest asking;
  ASSERT_EQ(asking.requested(start), Step::ask_page);
  ASSERT_EQ(asking.replied(asking.question(), Reply::asking), Step::await_answer);
  EXPECT_EQ(asking.forced(), Step::close);
  EXPECT_EQ(asking.answered(Reply::stay), Step::none);
  EXPECT_TRUE(asking.closing());
}

}  // namespace
}  // namespace framework
