// One long-lived X client for the side-by-side benchmark: it watches windows map, reads a window's
// pixels and sends key presses through XTest. A new X client per poll would cost hundreds of
// milliseconds per step and move the figures, so the driver keeps this one process open and talks
// to it one line at a time on stdin/stdout. Times are CLOCK_MONOTONIC nanoseconds, the clock the
// driver reads too.
//
// Commands (one per line; every answer is one line, "ok ..." or "error ..."):
//   waitmap TIMEOUT_MS                 -> ok WINDOW T       first top-level window mapped since the last waitmap
//   focus WINDOW                       -> ok                input focus to the window
//   size WINDOW                        -> ok W H
//   record WINDOW X Y W H INTERVAL_US MAX_MS QUIET_MS MIN_CHANGED MIN_INK KEEP_ALL
//        polls the region and keeps every frame that differs from the last kept one in more than
//        MIN_CHANGED pixels (with KEEP_ALL 0 only the last of them, for its time; at most 1,000);
//        stops after MAX_MS, or QUIET_MS after the last kept frame once that frame holds at least
//        MIN_INK pixels of ink. Answers "ok N" and N lines
//        "frame T INK MISMATCH ROWS": INK is the number of ink pixels (brightness well away from
//        the last frame's most common colour), MISMATCH the number of pixels that are ink in
//        exactly one of that frame and the last frame, ROWS how alike the two frames' spread of
//        ink over the rows is, in thousandths (the overlap of each row's share of the frame's
//        ink): text lines standing where the last frame has them, whatever their colours, the
//        amount of ink or a sideways shift.
//   waitdialog WINDOW LX LY LW LH DX DY DW DH FRACTION INTERVAL_US MAX_MS
//        -> ok T     once at least FRACTION of the first region is light and of the second dark
//                    (a light dialog over a dark page)
//   keylatency WINDOW X Y W H KEY INTERVAL_US MAX_MS MIN_CHANGED
//        presses and releases the key and polls until more than MIN_CHANGED pixels of the region
//        differ from the frame taken just before the press -> ok PRESSED_T CHANGED_T
//   type GAP_US KEY...                 presses the keys in turn, GAP_US apart; a key may be a chord
//                                      such as Control_L+Home -> ok
//   beat GAP_US KEY...                 as type, but on a fixed beat: key i is sent at the first key's
//                                      time plus i gaps -> ok FIRST_T LAST_T
//   clicklatency WINDOW CX CY X Y W H INTERVAL_US MAX_MS MIN_CHANGED
//        clicks at (CX, CY) and polls as keylatency does -> ok CLICKED_T CHANGED_T
//   hold US                            keys stay down US microseconds from now on (default 0) -> ok
//   click WINDOW X Y                   moves the pointer there and clicks button 1 -> ok
//   pointer X Y                        moves the pointer (root coordinates) -> ok
//   shot WINDOW FILE                   writes the whole window as a binary PPM -> ok
//   quit

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

static Display *display;
static Window root;
static int have_shm;
static int x_error;

static int64_t now_ns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

static void sleep_us(long us) {
  struct timespec ts = {us / 1000000, (us % 1000000) * 1000};
  nanosleep(&ts, NULL);
}

static int on_x_error(Display *d, XErrorEvent *e) {
  (void)d;
  x_error = e->error_code;
  return 0;
}

// A region grabber: shared memory when the server offers it (no copy through the socket), else a
// plain GetImage. Pixels come out as 0x00RRGGBB.
typedef struct {
  int w, h;
  XImage *image;
  XShmSegmentInfo shm;
  int shm_attached;
} Grabber;

static int grabber_open(Grabber *g, int w, int h) {
  memset(g, 0, sizeof *g);
  g->w = w;
  g->h = h;
  if (!have_shm) return 1;
  int screen = DefaultScreen(display);
  g->image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                             NULL, &g->shm, (unsigned)w, (unsigned)h);
  if (!g->image) return 1;
  g->shm.shmid = shmget(IPC_PRIVATE, (size_t)g->image->bytes_per_line * (size_t)h, IPC_CREAT | 0600);
  if (g->shm.shmid < 0) {
    XDestroyImage(g->image);
    g->image = NULL;
    return 1;
  }
  g->shm.shmaddr = g->image->data = shmat(g->shm.shmid, NULL, 0);
  g->shm.readOnly = False;
  XShmAttach(display, &g->shm);
  XSync(display, False);
  shmctl(g->shm.shmid, IPC_RMID, NULL);
  g->shm_attached = 1;
  return 1;
}

static void grabber_close(Grabber *g) {
  if (g->shm_attached) {
    XShmDetach(display, &g->shm);
    XSync(display, False);
    g->image->data = NULL;
    XDestroyImage(g->image);
    shmdt(g->shm.shmaddr);
  }
  memset(g, 0, sizeof *g);
}

// Copies the region into out (w*h pixels); 0 when the window cannot be read (not yet viewable).
static int grab(Grabber *g, Window window, int x, int y, uint32_t *out) {
  x_error = 0;
  if (g->shm_attached) {
    if (!XShmGetImage(display, window, g->image, x, y, AllPlanes)) return 0;
    XSync(display, False);
    if (x_error) return 0;
    for (int row = 0; row < g->h; row++) {
      const uint32_t *line = (const uint32_t *)(g->image->data + (size_t)row * (size_t)g->image->bytes_per_line);
      for (int col = 0; col < g->w; col++) out[row * g->w + col] = line[col] & 0xffffffu;
    }
    return 1;
  }
  XImage *image = XGetImage(display, window, x, y, (unsigned)g->w, (unsigned)g->h, AllPlanes, ZPixmap);
  XSync(display, False);
  if (!image || x_error) {
    if (image) XDestroyImage(image);
    return 0;
  }
  for (int row = 0; row < g->h; row++)
    for (int col = 0; col < g->w; col++) out[row * g->w + col] = (uint32_t)XGetPixel(image, col, row) & 0xffffffu;
  XDestroyImage(image);
  return 1;
}

// Two pixels count as different when a colour channel moves by more than this: anti-aliasing
// noise and the fading steps of a blinking caret's edges stay below, glyph strokes do not.
enum { CHANNEL_STEP = 24 };

static int pixel_differs(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    int d = (int)((a >> shift) & 0xff) - (int)((b >> shift) & 0xff);
    if (d > CHANNEL_STEP || d < -CHANNEL_STEP) return 1;
  }
  return 0;
}

// Ink is what stands out from the background in brightness, as glyphs do; the tinted boxes an
// editor draws behind words (occurrence highlights) stay below this step, so their coming and going
// does not move the moment the text itself appeared.
enum { INK_LUMA_STEP = 64 };

static int luma(uint32_t c) { return (int)(((c >> 16) & 0xff) * 3 + ((c >> 8) & 0xff) * 6 + (c & 0xff)) / 10; }

static int is_ink(uint32_t c, int background_luma) {
  int d = luma(c) - background_luma;
  return d > INK_LUMA_STEP || d < -INK_LUMA_STEP;
}

static long count_changed(const uint32_t *a, const uint32_t *b, long n) {
  long changed = 0;
  for (long i = 0; i < n; i++) changed += pixel_differs(a[i], b[i]);
  return changed;
}

static uint32_t most_common(const uint32_t *pixels, long n) {
  // Sampled: the background is most of any text region, so 64 candidates counted among 1,024
  // evenly spread pixels find it.
  long step = n / 64 > 0 ? n / 64 : 1, probe_step = n / 1024 > 0 ? n / 1024 : 1;
  uint32_t best = pixels[0];
  long best_count = 0;
  for (long i = 0; i < n; i += step) {
    long count = 0;
    for (long j = 0; j < n; j += probe_step) count += pixels[j] == pixels[i];
    if (count > best_count) {
      best_count = count;
      best = pixels[i];
    }
  }
  return best;
}

typedef struct {
  int64_t t;
  uint32_t *pixels;
} Frame;

// Frames kept for one answer at the most; past it the last one is overwritten.
enum { MAX_FRAMES = 1000 };

static void cmd_record(Window window, int x, int y, int w, int h, long interval_us, long max_ms, long quiet_ms,
                       long min_changed, long min_ink, int keep_all) {
  long n = (long)w * h;
  Grabber g;
  grabber_open(&g, w, h);
  long last_ink = 0;
  size_t capacity = 64, count = 0;
  Frame *frames = malloc(capacity * sizeof *frames);
  uint32_t *current = malloc((size_t)n * 4);
  int64_t start = now_ns(), last_kept = start;
  for (;;) {
    int64_t t = now_ns();
    if (t - start > max_ms * 1000000) break;
    if (grab(&g, window, x, y, current)) {
      if (count == 0 || count_changed(current, frames[count - 1].pixels, n) > min_changed) {
        if (count > 0 && (!keep_all || count == MAX_FRAMES)) {
          count--;  // overwrite the last one
        } else {
          if (count == capacity) frames = realloc(frames, (capacity *= 2) * sizeof *frames);
          frames[count].pixels = malloc((size_t)n * 4);
        }
        frames[count].t = t;
        memcpy(frames[count].pixels, current, (size_t)n * 4);
        count++;
        last_kept = t;
        int background = luma(most_common(current, n));
        last_ink = 0;
        for (long p = 0; p < n; p++) last_ink += is_ink(current[p], background);
      } else if (last_ink >= min_ink && t - last_kept > quiet_ms * 1000000) {
        break;
      }
    }
    sleep_us(interval_us);
  }
  printf("ok %zu\n", count);
  if (count > 0) {
    const uint32_t *last = frames[count - 1].pixels;
    int background = luma(most_common(last, n));
    long *last_rows = calloc((size_t)h, sizeof *last_rows), *rows = calloc((size_t)h, sizeof *rows);
    long last_ink_total = 0;
    for (long p = 0; p < n; p++) last_rows[p / w] += is_ink(last[p], background);
    for (int row = 0; row < h; row++) last_ink_total += last_rows[row];
    for (size_t i = 0; i < count; i++) {
      long ink = 0, mismatch = 0;
      for (int row = 0; row < h; row++) {
        rows[row] = 0;
        for (int col = 0; col < w; col++) {
          long p = (long)row * w + col;
          int a = is_ink(frames[i].pixels[p], background);
          int b = is_ink(last[p], background);
          rows[row] += a;
          mismatch += a != b;
        }
        ink += rows[row];
      }
      // Overlap of the two frames' shares of ink per row: 1 for the same rows in the same
      // proportions, however much ink each frame has in all.
      double overlap = 0;
      if (ink > 0 && last_ink_total > 0)
        for (int row = 0; row < h; row++) {
          double a = (double)rows[row] / (double)ink, b = (double)last_rows[row] / (double)last_ink_total;
          overlap += a < b ? a : b;
        }
      printf("frame %lld %ld %ld %ld\n", (long long)frames[i].t, ink, mismatch, (long)(overlap * 1000));
    }
    free(rows);
    free(last_rows);
  }
  for (size_t i = 0; i < count; i++) free(frames[i].pixels);
  free(frames);
  free(current);
  grabber_close(&g);
}

static double fraction_where(const uint32_t *pixels, long n, int light) {
  long count = 0;
  for (long p = 0; p < n; p++) count += light ? luma(pixels[p]) > 200 : luma(pixels[p]) < 100;
  return (double)count / (double)n;
}

// A light box over a dark page: the light region must be light and the dark region dark at once,
// which a window not yet painted (light all over) and the page alone (dark all over) are not.
static void cmd_waitdialog(Window window, const int light[4], const int dark[4], double fraction, long interval_us,
                           long max_ms) {
  Grabber gl, gd;
  grabber_open(&gl, light[2], light[3]);
  grabber_open(&gd, dark[2], dark[3]);
  uint32_t *pl = malloc((size_t)light[2] * (size_t)light[3] * 4), *pd = malloc((size_t)dark[2] * (size_t)dark[3] * 4);
  int64_t start = now_ns();
  int found = 0;
  while (now_ns() - start < max_ms * 1000000) {
    int64_t t = now_ns();
    if (grab(&gl, window, light[0], light[1], pl) && grab(&gd, window, dark[0], dark[1], pd) &&
        fraction_where(pl, (long)light[2] * light[3], 1) >= fraction &&
        fraction_where(pd, (long)dark[2] * dark[3], 0) >= fraction) {
      printf("ok %lld\n", (long long)t);
      found = 1;
      break;
    }
    sleep_us(interval_us);
  }
  if (!found) printf("error timeout\n");
  free(pl);
  free(pd);
  grabber_close(&gl);
  grabber_close(&gd);
}

static KeyCode keycode_of(const char *name) {
  KeySym sym = XStringToKeysym(name);
  if (sym == NoSymbol) return 0;
  return XKeysymToKeycode(display, sym);
}

static long hold_us;  // how long a key stays down

static void press(KeyCode code) {
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  if (hold_us) {
    XFlush(display);
    sleep_us(hold_us);
  }
  XTestFakeKeyEvent(display, code, False, CurrentTime);
}

// "Control_L+Home": every key but the last is held while the last is pressed.
static int press_chord(const char *chord) {
  char copy[256];
  snprintf(copy, sizeof copy, "%s", chord);
  KeyCode held[8];
  int count = 0;
  char *save = NULL;
  for (char *name = strtok_r(copy, "+", &save); name && count < 8; name = strtok_r(NULL, "+", &save)) {
    if (!(held[count++] = keycode_of(name))) return 0;
  }
  if (count == 0) return 0;
  for (int i = 0; i < count - 1; i++) XTestFakeKeyEvent(display, held[i], True, CurrentTime);
  press(held[count - 1]);
  for (int i = count - 2; i >= 0; i--) XTestFakeKeyEvent(display, held[i], False, CurrentTime);
  return 1;
}

static void cmd_keylatency(Window window, int x, int y, int w, int h, const char *key, long interval_us, long max_ms,
                           long min_changed) {
  // A chord ("Control_L+Page_Down"): the modifiers go down before the timed key and up after it.
  KeyCode held[8], code = 0;
  int count = 0;
  char copy[256];
  snprintf(copy, sizeof copy, "%.255s", key);
  char *save = NULL;
  for (char *name = strtok_r(copy, "+", &save); name && count < 8; name = strtok_r(NULL, "+", &save)) {
    if (!(held[count++] = keycode_of(name))) {
      printf("error unknown key %s\n", key);
      return;
    }
  }
  if (count == 0) {
    printf("error unknown key %s\n", key);
    return;
  }
  code = held[--count];
  long n = (long)w * h;
  Grabber g;
  grabber_open(&g, w, h);
  uint32_t *before = malloc((size_t)n * 4), *current = malloc((size_t)n * 4);
  if (!grab(&g, window, x, y, before)) {
    printf("error cannot read the window\n");
  } else {
    for (int i = 0; i < count; i++) XTestFakeKeyEvent(display, held[i], True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XFlush(display);
    int64_t pressed = now_ns(), changed = 0;
    int released = 0;
    while (now_ns() - pressed < max_ms * 1000000) {
      if (!released && now_ns() - pressed >= hold_us * 1000) {
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        released = 1;
      }
      if (grab(&g, window, x, y, current) && count_changed(current, before, n) > min_changed) {
        changed = now_ns();
        break;
      }
      sleep_us(interval_us);
    }
    if (!released) XTestFakeKeyEvent(display, code, False, CurrentTime);
    for (int i = count - 1; i >= 0; i--) XTestFakeKeyEvent(display, held[i], False, CurrentTime);
    XFlush(display);
    if (changed)
      printf("ok %lld %lld\n", (long long)pressed, (long long)changed);
    else
      printf("error timeout\n");
  }
  free(before);
  free(current);
  grabber_close(&g);
}

// Presses the keys (or chords) in turn on a fixed beat, as a held key repeats: key i is due at the
// first plus i gaps, however long the server took over the one before.
static void cmd_beat(long gap_us, char *keys) {
  int64_t first = now_ns(), last = first;
  long i = 0;
  for (char *key = strtok(keys, " \t\n"); key; key = strtok(NULL, " \t\n"), i++) {
    int64_t due = first + i * gap_us * 1000;
    struct timespec ts = {(time_t)(due / 1000000000), (long)(due % 1000000000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, NULL);
    last = now_ns();
    if (!press_chord(key)) {
      printf("error unknown key %s\n", key);
      return;
    }
    XFlush(display);
  }
  XSync(display, False);
  printf("ok %lld %lld\n", (long long)first, (long long)last);
}

// A click at (CX, CY), then polls the region until more than MIN_CHANGED of its pixels differ from
// the frame taken just before it.
static void cmd_clicklatency(Window window, int cx, int cy, int x, int y, int w, int h, long interval_us, long max_ms,
                             long min_changed) {
  long n = (long)w * h;
  Grabber g;
  grabber_open(&g, w, h);
  uint32_t *before = malloc((size_t)n * 4), *current = malloc((size_t)n * 4);
  int rx, ry;
  Window child;
  XTranslateCoordinates(display, window, root, cx, cy, &rx, &ry, &child);
  XTestFakeMotionEvent(display, -1, rx, ry, CurrentTime);
  XSync(display, False);
  sleep_us(50000);  // the hover the pointer causes is not the click's change
  if (!grab(&g, window, x, y, before)) {
    printf("error cannot read the window\n");
  } else {
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    int64_t clicked = now_ns(), changed = 0;
    while (now_ns() - clicked < max_ms * 1000000) {
      if (grab(&g, window, x, y, current) && count_changed(current, before, n) > min_changed) {
        changed = now_ns();
        break;
      }
      sleep_us(interval_us);
    }
    if (changed)
      printf("ok %lld %lld\n", (long long)clicked, (long long)changed);
    else
      printf("error timeout\n");
  }
  free(before);
  free(current);
  grabber_close(&g);
}

// The program under test is started after this command arrives, so what is queued before it
// belongs to an earlier program. Small mapped windows (GTK's 1x1 helpers) are not its window.
static void cmd_waitmap(long timeout_ms) {
  int64_t end = now_ns() + timeout_ms * 1000000;
  struct pollfd pfd = {ConnectionNumber(display), POLLIN, 0};
  XSync(display, False);
  while (XPending(display)) {
    XEvent stale;
    XNextEvent(display, &stale);
  }
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify || event.xmap.override_redirect) continue;
      int64_t t = now_ns();
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width >= 200 &&
          attributes.height >= 150) {
        printf("ok %lu %lld\n", (unsigned long)event.xmap.window, (long long)t);
        return;
      }
    }
    int64_t left = end - now_ns();
    if (left <= 0) break;
    poll(&pfd, 1, (int)(left / 1000000) + 1);
  }
  printf("error timeout\n");
}

static void cmd_shot(Window window, const char *file) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) {
    printf("error no window\n");
    return;
  }
  int w = attributes.width, h = attributes.height;
  Grabber g;
  grabber_open(&g, w, h);
  uint32_t *pixels = malloc((size_t)w * (size_t)h * 4);
  FILE *out = NULL;
  if (grab(&g, window, 0, 0, pixels) && (out = fopen(file, "wb"))) {
    fprintf(out, "P6\n%d %d\n255\n", w, h);
    for (long i = 0; i < (long)w * h; i++) {
      unsigned char rgb[3] = {(unsigned char)(pixels[i] >> 16), (unsigned char)(pixels[i] >> 8),
                              (unsigned char)pixels[i]};
      fwrite(rgb, 1, 3, out);
    }
    fclose(out);
    printf("ok\n");
  } else {
    printf("error cannot write the picture\n");
  }
  free(pixels);
  grabber_close(&g);
}

int main(void) {
  display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "xprobe: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(on_x_error);
  root = DefaultRootWindow(display);
  int event_base, error_base, major, minor;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    fprintf(stderr, "xprobe: the X server has no XTest\n");
    return 1;
  }
  have_shm = XShmQueryExtension(display) && getenv("XPROBE_NO_SHM") == NULL;
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  setvbuf(stdout, NULL, _IOLBF, 0);
  printf("ok ready%s\n", have_shm ? " shm" : "");

  char line[8192];
  while (fgets(line, sizeof line, stdin)) {
    char cmd[32] = "";
    unsigned long window = 0;
    int x, y, w, h, light[4], dark[4];
    long a, b, c, d, e, f;
    double fraction;
    char text[4096];
    if (sscanf(line, "%31s", cmd) != 1) continue;
    if (!strcmp(cmd, "quit")) break;
    if (!strcmp(cmd, "waitmap") && sscanf(line, "%*s %ld", &a) == 1) {
      cmd_waitmap(a);
    } else if (!strcmp(cmd, "focus") && sscanf(line, "%*s %lu", &window) == 1) {
      XRaiseWindow(display, window);
      XSetInputFocus(display, window, RevertToParent, CurrentTime);
      XSync(display, False);
      printf("ok\n");
    } else if (!strcmp(cmd, "hold") && sscanf(line, "%*s %ld", &a) == 1) {
      hold_us = a;
      printf("ok\n");
    } else if (!strcmp(cmd, "size") && sscanf(line, "%*s %lu", &window) == 1) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, window, &attributes))
        printf("ok %d %d\n", attributes.width, attributes.height);
      else
        printf("error no window\n");
    } else if (!strcmp(cmd, "record") &&
               sscanf(line, "%*s %lu %d %d %d %d %ld %ld %ld %ld %ld %ld", &window, &x, &y, &w, &h, &a, &b, &c, &d, &e,
                      &f) == 11) {
      cmd_record(window, x, y, w, h, a, b, c, d, e, (int)f);
    } else if (!strcmp(cmd, "waitdialog") &&
               sscanf(line, "%*s %lu %d %d %d %d %d %d %d %d %lf %ld %ld", &window, &light[0], &light[1], &light[2],
                      &light[3], &dark[0], &dark[1], &dark[2], &dark[3], &fraction, &a, &b) == 12) {
      cmd_waitdialog(window, light, dark, fraction, a, b);
    } else if (!strcmp(cmd, "keylatency") &&
               sscanf(line, "%*s %lu %d %d %d %d %63s %ld %ld %ld", &window, &x, &y, &w, &h, text, &a, &b, &c) == 9) {
      cmd_keylatency(window, x, y, w, h, text, a, b, c);
    } else if (!strcmp(cmd, "type") && sscanf(line, "%*s %ld", &a) == 1) {
      char *rest = line;
      rest += strspn(rest, " \t");
      rest += strcspn(rest, " \t");  // the command
      rest += strspn(rest, " \t");
      rest += strcspn(rest, " \t");  // the gap
      int bad = 0;
      for (char *key = strtok(rest, " \t\n"); key; key = strtok(NULL, " \t\n")) {
        if (!press_chord(key)) {
          bad = 1;
          continue;
        }
        XSync(display, False);
        sleep_us(a);
      }
      printf(bad ? "error unknown key\n" : "ok\n");
    } else if (!strcmp(cmd, "beat") && sscanf(line, "%*s %ld", &a) == 1) {
      char *rest = line;
      rest += strspn(rest, " \t");
      rest += strcspn(rest, " \t");  // the command
      rest += strspn(rest, " \t");
      rest += strcspn(rest, " \t");  // the gap
      cmd_beat(a, rest);
    } else if (!strcmp(cmd, "clicklatency") &&
               sscanf(line, "%*s %lu %d %d %d %d %d %d %ld %ld %ld", &window, &light[0], &light[1], &x, &y, &w, &h,
                      &a, &b, &c) == 10) {
      cmd_clicklatency(window, light[0], light[1], x, y, w, h, a, b, c);
    } else if (!strcmp(cmd, "click") && sscanf(line, "%*s %lu %d %d", &window, &x, &y) == 3) {
      int rx, ry;
      Window child;
      XTranslateCoordinates(display, window, root, x, y, &rx, &ry, &child);
      XTestFakeMotionEvent(display, -1, rx, ry, CurrentTime);
      XTestFakeButtonEvent(display, 1, True, CurrentTime);
      XTestFakeButtonEvent(display, 1, False, CurrentTime);
      XSync(display, False);
      printf("ok\n");
    } else if (!strcmp(cmd, "pointer") && sscanf(line, "%*s %d %d", &x, &y) == 2) {
      XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
      XSync(display, False);
      printf("ok\n");
    } else if (!strcmp(cmd, "shot") && sscanf(line, "%*s %lu %4095s", &window, text) == 2) {
      cmd_shot(window, text);
    } else {
      printf("error bad command\n");
    }
  }
  XCloseDisplay(display);
  return 0;
}
