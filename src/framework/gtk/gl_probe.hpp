#pragma once
// What draws OpenGL on this display, a GPU or the CPU, and what GTK draws windows with for it.

namespace framework::gtk {

// True when OpenGL on the default display is a software rasteriser, or missing. Asked once,
// through a context of GTK's own display connection, after gtk_init.
[[nodiscard]] bool gl_renders_in_software();

// Where OpenGL is software, has GTK draw windows with its cairo renderer, unless the user named
// one. Before the first window is realised: GTK picks a window's renderer as it realises it.
void choose_window_renderer();

}  // namespace framework::gtk
