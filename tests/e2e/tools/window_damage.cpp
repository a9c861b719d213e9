// Counts how often a window is drawn to: `e2e_window_damage WINDOW SECONDS` prints the number of
// X damage reports for the window during that many seconds, so end-to-end tests can tell a window
// at rest from one that keeps repainting, whether or not its pixels change.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WINDOW SECONDS\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 3;
  int event_base = 0, error_base = 0;
  if (!XDamageQueryExtension(display, &event_base, &error_base)) return 4;
  const Window window = std::strtoul(argv[1], nullptr, 0);
  XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);

  using clock = std::chrono::steady_clock;
  // A new damage object first reports the whole window as it stands; that is no drawing.
  const auto settle = clock::now() + std::chrono::milliseconds(300);
  const auto end = settle + std::chrono::duration<double>(std::atof(argv[2]));
  long reports = 0;
  while (clock::now() < end) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == event_base + XDamageNotify && clock::now() >= settle) ++reports;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 20);
  }
  std::printf("%ld\n", reports);
  XCloseDisplay(display);
  return 0;
}
