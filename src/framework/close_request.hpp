#pragma once
// Whether a window its user asked to close may go yet. The page is asked first: it agrees,
// refuses, or says that it is asking its user and answers once they have decided. A page that
// does none of these within `close_reply_bound` (hung, busy) may still hold unsaved work, so the
// user is asked instead, natively: wait for the page a while longer, or close without it. A page
// that could not be asked at all (crashed, gone) keeps nothing open. A repeated request while
// the user is being asked by the page checks again that the page is alive. Main thread only;
// the window drives it and does the work each step names.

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
    ask_user,      // the page did not reply in time: ask the user, pass the choice to `user_chose`
    keep_waiting,  // the user chose to wait: call `deadline_reached` at the new `deadline()`
  };

  // What the user chose when the page did not reply.
  enum class Choice { wait, close };

  // The user asked to close the window.
  [[nodiscard]] Step requested(Clock::time_point now);
  // The page's reply to question `question` (an earlier question's late reply changes nothing).
  [[nodiscard]] Step replied(std::uint64_t question, Reply reply);
  // The page's final answer, after it replied that it was asking its user.
  [[nodiscard]] Step answered(Reply reply);
  // A moment at or after `deadline()`: a page that has not replied by then is not waited for
  // without asking the user. Its reply still counts while the user is being asked.
  [[nodiscard]] Step deadline_reached(Clock::time_point now);
  // The user's choice after `Step::ask_user`.
  [[nodiscard]] Step user_chose(Choice choice, Clock::time_point now);
  // The window closes without a question (the page itself, or its automation, closed it).
  [[nodiscard]] Step forced();

  [[nodiscard]] std::uint64_t question() const { return question_; }
  [[nodiscard]] Clock::time_point deadline() const { return deadline_; }
  [[nodiscard]] bool closing() const { return state_ == State::closing; }
  // The user is being asked whether to wait for a page that did not reply.
  [[nodiscard]] bool asking_user() const { return state_ == State::asking_user; }

 private:
  enum class State { idle, asking_page, page_asks_user, asking_user, closing };

  Step close();

  State state_ = State::idle;
  std::uint64_t question_ = 0;
  Clock::time_point deadline_{};
  // Set from the page's "asking" reply until its final answer arrives; a repeated request
  // does not wait for a second one.
  bool awaiting_answer_ = false;
};

}  // namespace framework
