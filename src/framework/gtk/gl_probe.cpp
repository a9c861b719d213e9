#include "framework/gtk/gl_probe.hpp"

#include <epoxy/gl.h>
#include <gtk/gtk.h>
#include <malloc.h>

#include "framework/gl_renderer.hpp"
#include "framework/gtk/glib_ptr.hpp"

namespace framework::gtk {
namespace {

bool machine_has_gpu() {
  static const bool present = gpu_device_present("/dev");
  return present;
}

}  // namespace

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

void keep_frame_buffers() {
  // Every frame of the window goes through new window-sized buffers (about 4 MB at 1200x800),
  // which glibc gave back to the kernel as they were freed, faulting fresh pages in for the next
  // frame: half the window thread's time per key press when measured (drawn with cairo then).
  // They stay in the heap instead, and the window's trim once it is quiet returns them.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

}  // namespace framework::gtk
