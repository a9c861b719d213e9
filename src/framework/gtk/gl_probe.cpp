#include "framework/gtk/gl_probe.hpp"

#include <epoxy/gl.h>
#include <gtk/gtk.h>

#include "framework/gl_renderer.hpp"
#include "framework/gtk/glib_ptr.hpp"

namespace framework::gtk {

bool gl_renders_in_software() {
  static const bool software = [] {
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

}  // namespace framework::gtk
