#pragma once
// Carets in the web view stop blinking as GTK's own do.

#include <gtk/gtk.h>

#include <functional>

namespace framework::gtk {

// GTK's text fields stop blinking their caret, leaving it shown, once the desktop's blink
// timeout has passed without a key press or click; the web view blinks the caret of a focused
// field for as long as it has the focus, also one nobody can see, and each blink is a frame of
// the whole window. So after that timeout without input the window's carets are held still,
// shown, by the longest blink time the settings take (switching blinking off instead makes the
// web view ask for a frame at every refresh), until the next key press or click.
// `quiet` runs each time the carets are held still: the window has had no input for that long;
// and again whenever the window, held still, then paints and paints nothing more for that long
// (a page still working through queued input when the carets stopped).
// Main thread; one per window, released before its window.
class CaretBlink {
 public:
  CaretBlink(GtkWindow* window, std::function<void()> quiet);
  ~CaretBlink();
  CaretBlink(const CaretBlink&) = delete;
  CaretBlink& operator=(const CaretBlink&) = delete;

 private:
  void user_input();
  void arm(gint64 remaining_us);
  void timed_out();
  void hold_still(bool still);
  void painted();

  GtkWindow* window_;
  GtkSettings* settings_;
  std::function<void()> quiet_;
  GtkEventController* input_ = nullptr;  // owned by the window
  gint64 last_input_us_ = 0;
  gint64 last_paint_us_ = 0;  // the last frame painted while held still
  GdkFrameClock* clock_ = nullptr;  // the window's, watched from the first hold on
  gulong after_paint_ = 0;
  guint timer_ = 0;
  bool holding_ = false;
};

}  // namespace framework::gtk
