#pragma once
// Whether a window its user asked to close may go yet. The page is asked first: it agrees,
// refuses, or says that it is asking its user and answers once they have decided. A page that
// does none of these within `close_reply_bound` (hung, crashed, gone) is not waited for, so a
// broken page never keeps the window open. A repeated request while the user is being asked
// checks again that the page is alive. Main thread only; the window drives it and does the work
// each step names.

#include <chrono>
#include <cstdint>

namespace framework {

inline constexpr std::chrono::milliseconds close_reply_bound{5000};

class CloseRequest {
 public:
  using Clock = std::chrono::steady_clock;

  // What the page said when asked, or when it gave its final answer.
  enum class Reply {
    close,   // the window may close
    stay,    // the window stays open
    asking,  // the page asks its user; the final answer follows
    failed,  // no usable reply (the page could not be asked, or answered nonsense)
  };

  // What the window does next.
  enum class Step {
    none,          // nothing
    ask_page,      // ask the page question `question()`; call `deadline_reached` at `deadline()`
    await_answer,  // wait for the page's final answer and pass it to `answered`
    close,         // close the window now, without asking again
    stay,          // the close is off; the window stays as it is
  };

  // The user asked to close the window.
  [[nodiscard]] Step requested(Clock::time_point now);
  // The page's reply to question `question` (an earlier question's late reply changes nothing).
  [[nodiscard]] Step replied(std::uint64_t question, Reply reply);
  // The page's final answer, after it replied that it was asking its user.
  [[nodiscard]] Step answered(Reply reply);
  // A moment at or after `deadline()`: a page that has not replied by then is not waited for.
  [[nodiscard]] Step deadline_reached(Clock::time_point now);
  // The window closes without a question (the page itself, or its automation, closed it).
  [[nodiscard]] Step forced();

  [[nodiscard]] std::uint64_t question() const { return question_; }
  [[nodiscard]] Clock::time_point deadline() const { return deadline_; }
  [[nodiscard]] bool closing() const { return state_ == State::closing; }

 private:
  enum class State { idle, asking_page, page_asks_user, closing };

  Step close();

  State state_ = State::idle;
  std::uint64_t question_ = 0;
  Clock::time_point deadline_{};
  // Set from the page's "asking" reply until its final answer arrives; a repeated request
  // does not wait for a second one.
  bool awaiting_answer_ = false;
};

}  // namespace framework
