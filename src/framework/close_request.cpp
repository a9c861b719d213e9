#include "framework/close_request.hpp"

namespace framework {

CloseRequest::Step CloseRequest::requested(Clock::time_point now) {
  // Already asking: the deadline of the question on its way stands.
  if (state_ == State::closing || state_ == State::asking_page || state_ == State::asking_user) return Step::none;
  state_ = State::asking_page;
  ++question_;
  deadline_ = now + close_reply_bound;
  return Step::ask_page;
}

CloseRequest::Step CloseRequest::replied(std::uint64_t question, Reply reply) {
  // While the user is asked about a silent page, a reply that comes after all still decides.
  if ((state_ != State::asking_page && state_ != State::asking_user) || question != question_) return Step::none;
  switch (reply) {
    case Reply::stay:
      state_ = State::idle;
      return Step::stay;
    case Reply::asking:
      state_ = State::page_asks_user;
      if (awaiting_answer_) return Step::none;
      awaiting_answer_ = true;
      return Step::await_answer;
    case Reply::close:
    case Reply::failed:
      break;
  }
  return close();
}

CloseRequest::Step CloseRequest::answered(Reply reply) {
  awaiting_answer_ = false;
  if (state_ != State::asking_page && state_ != State::page_asks_user && state_ != State::asking_user) {
    return Step::none;
  }
  if (reply == Reply::stay) {
    state_ = State::idle;
    return Step::stay;
  }
  // A final answer is a yes or a no; anything else keeps nothing open.
  return close();
}

CloseRequest::Step CloseRequest::deadline_reached(Clock::time_point now) {
  if (state_ != State::asking_page || now < deadline_) return Step::none;
  state_ = State::asking_user;
  return Step::ask_user;
}

CloseRequest::Step CloseRequest::user_chose(Choice choice, Clock::time_point now) {
  if (state_ != State::asking_user) return Step::none;
  if (choice == Choice::close) return close();
  state_ = State::asking_page;
  deadline_ = now + close_reply_bound;
  return Step::keep_waiting;
}

CloseRequest::Step CloseRequest::forced() {
  if (state_ == State::closing) return Step::none;
  return close();
}

CloseRequest::Step CloseRequest::close() {
  state_ = State::closing;
  return Step::close;
}

}  // namespace framework
