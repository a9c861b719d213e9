#include "framework/gtk/gl_probe.hpp"

#include <epoxy/gl.h>
#include <gtk/gtk.h>
#include <malloc.h>

#include <cstdlib>

#include "framework/gl_renderer.hpp"
#include "framework/gtk/glib_ptr.hpp"

namespace framework::gtk {
namespace {

bool machine_has_gpu() {
  static const bool present = gpu_device_present("/dev");
  return present;
}

}  // namespace

std::optional<ScopedVariable> gl_off_without_gpu() {
  // Off exactly where the window is drawn with cairo whatever GL is: no GPU, no renderer named.
  if (machine_has_gpu() || !window_renderer(std::getenv("GSK_RENDERER"), true)) return std::nullopt;
  return std::optional<ScopedVariable>(std::in_place, "GDK_DEBUG", gdk_debug_without_gl(std::getenv("GDK_DEBUG")));
}

bool gl_renders_in_software() {
  static const bool software = [] {
    if (!machine_has_gpu()) return true;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return true;
    GError* raw = nullptr;
    auto context = g_object_ptr<GdkGLContext>::adopt(gdk_display_create_gl_context(display, &raw));
    if (context && !gdk_gl_context_realize(context.get(), &raw)) context = {};
    const g_error_ptr error(raw);
    if (!context) return true;  // no OpenGL at all: GTK draws with the CPU too
    gdk_gl_context_make_current(context.get());
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool cpu = !renderer || is_software_gl_renderer(renderer);
    gdk_gl_context_clear_current();
    return cpu;
  }();
  return software;
}

void choose_window_renderer() {
  // Measured here under llvmpipe: the window's process about 65 MiB smaller (GTK's GL renderer
  // allocates that through Mesa as it is realised), no GL shaders compiled for the first dialog
  // on the window's thread, and key presses painted no later.
  const char* renderer = window_renderer(g_getenv("GSK_RENDERER"), gl_renders_in_software());
  GdkDisplay* display = gdk_display_get_default();
  if (!renderer || !display) return;
  // Set on the display, which GSK reads ahead of GSK_RENDERER (hence the check above), rather
  // than in the environment: GTK's threads are running by now, and programs started from here
  // would inherit the variable.
  g_object_set_data(G_OBJECT(display), "gsk-renderer", const_cast<char*>(renderer));
  // It draws every frame through new window-sized buffers (about 4 MB at 1200x800), which glibc
  // gave back to the kernel as they were freed, faulting fresh pages in for the next frame: half
  // the window thread's time per key press here. They stay in the heap instead, and the window's
  // trim once it is quiet returns them.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

}  // namespace framework::gtk
