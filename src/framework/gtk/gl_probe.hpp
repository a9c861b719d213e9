#pragma once
// What draws OpenGL on this display, a GPU or the CPU, and what GTK draws windows with for it.

#include <optional>

#include "framework/environment_variable.hpp"

namespace framework::gtk {

// To be held around gtk_init: on a machine without any GPU device GTK starts without OpenGL,
// unless the user named a renderer (GSK_RENDERER). There GTK would set OpenGL up only to draw
// windows, which are drawn with cairo anyway (choose_window_renderer): the window maps sooner
// without. GTK reads the switch (GDK_DEBUG) as it starts; once it is released the variable is as
// it was, so the web view's processes and programs started from here do not inherit it. Empty
// where GL stays on.
[[nodiscard]] std::optional<ScopedVariable> gl_off_without_gpu();

// True when OpenGL on the default display is a software rasteriser, or missing. Asked once, after
// gtk_init: of the machine's devices, and where it has a GPU, through a context of GTK's own
// display connection.
[[nodiscard]] bool gl_renders_in_software();

// Where OpenGL is software, has GTK draw windows with its cairo renderer, unless the user named
// one. Before the first window is realised: GTK picks a window's renderer as it realises it.
void choose_window_renderer();

}  // namespace framework::gtk
