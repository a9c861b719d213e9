/*
 * Stops the text caret from blinking after a stretch with no input and no painting, and lets it
 * blink again on input. A capture-phase controller on the window notes key, button and touch
 * presses. A one-shot timer, re-armed with the remaining time when activity came meanwhile, sets
 * this program's blink time to the maximum and runs quiet_. It also watches the frame clock's
 * after-paint signal, where each paint restarts the wait.
 */
#include "framework/gtk/caret_blink.hpp"

#include <algorithm>

namespace framework::gtk {
namespace {

gint64 blink_timeout_us(GtkSettings* settings) {
  int seconds = 10;
  g_object_get(settings, "gtk-cursor-blink-timeout", &seconds, nullptr);
  // The value is converted from seconds to microseconds, so 10 becomes 10,000,000.
  return static_cast<gint64>(seconds) * G_USEC_PER_SEC;
}

}  // namespace

CaretBlink::CaretBlink(GtkWindow* window, std::function<void()> quiet)
    : window_(window),
      settings_(gtk_widget_get_settings(GTK_WIDGET(window))),
      quiet_(std::move(quiet)),
      last_input_us_(g_get_monotonic_time()) {
  input_ = gtk_event_controller_legacy_new();
  gtk_event_controller_set_propagation_phase(input_, GTK_PHASE_CAPTURE);
  g_signal_connect(input_, "event", G_CALLBACK(+[](GtkEventControllerLegacy*, GdkEvent* event, gpointer self) -> gboolean {
                     const GdkEventType type = gdk_event_get_event_type(event);
                     if (type == GDK_KEY_PRESS || type == GDK_BUTTON_PRESS || type == GDK_TOUCH_BEGIN) {
                       static_cast<CaretBlink*>(self)->user_input();
                     }
                     return FALSE;  // it only watches
                   }),
                   this);
  gtk_widget_add_controller(GTK_WIDGET(window_), input_);
  arm(blink_timeout_us(settings_));
}

CaretBlink::~CaretBlink() {
  // The timer and the signal handler both point at this object, so they are removed first; the
  // setting is restored last.
  if (timer_) g_source_remove(timer_);
  if (after_paint_) g_signal_handler_disconnect(clock_, after_paint_);
  if (clock_) g_object_unref(clock_);
  gtk_widget_remove_controller(GTK_WIDGET(window_), input_);
  hold_still(false);
}

void CaretBlink::user_input() {
  last_input_us_ = g_get_monotonic_time();
  hold_still(false);
  // Input while the timer runs only moves the moment it looks at.
  if (!timer_) arm(blink_timeout_us(settings_));
}

void CaretBlink::arm(gint64 remaining_us) {
  // The wait is converted to whole milliseconds plus one so the timer never fires early: 2,500,300
  // µs becomes 2,501 ms.
  timer_ = g_timeout_add(static_cast<guint>(remaining_us / 1000 + 1), +[](gpointer self) -> gboolean {
    static_cast<CaretBlink*>(self)->timed_out();
    return G_SOURCE_REMOVE;
  }, this);
}

void CaretBlink::timed_out() {
  timer_ = 0;
  // The wait counts from the later of the last input and the last paint. With a 10 s timeout and
  // activity 4 s ago, 6 s are left and the timer is armed again.
  const gint64 left = std::max(last_input_us_, last_paint_us_) + blink_timeout_us(settings_) - g_get_monotonic_time();
  if (left > 0) return arm(left);
  hold_still(true);
  // after-paint is connected once and stays connected until destruction; painted() ignores it
  // while the caret is blinking.
  if (!after_paint_) {
    clock_ = gtk_widget_get_frame_clock(GTK_WIDGET(window_));
    if (clock_) {
      g_object_ref(clock_);
      after_paint_ = g_signal_connect_swapped(clock_, "after-paint", G_CALLBACK(+[](CaretBlink* self) { self->painted(); }), this);
    }
  }
  if (quiet_) quiet_();
}

void CaretBlink::painted() {
  if (!holding_) return;  // input is being waited out already
  last_paint_us_ = g_get_monotonic_time();
  if (!timer_) arm(blink_timeout_us(settings_));
}

void CaretBlink::hold_still(bool still) {
  if (still == holding_) return;
  holding_ = still;
  // Only this program's settings object changes; the desktop's own choice comes back on reset.
  if (still) {
    g_object_set(settings_, "gtk-cursor-blink-time", G_MAXINT, nullptr);
  } else {
    gtk_settings_reset_property(settings_, "gtk-cursor-blink-time");
  }
}

}  // namespace framework::gtk
