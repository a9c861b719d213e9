#pragma once
// What draws OpenGL on this display, a GPU or the CPU, and the window heap's frame buffers.

namespace framework::gtk {

// True when OpenGL on the default display is a software rasteriser, or missing. Asked once, after
// gtk_init: of the machine's devices, and where it has a GPU, through a context of GTK's own
// display connection.
[[nodiscard]] bool gl_renders_in_software();

// Keeps the window-sized buffers each frame is drawn through in the heap instead of giving them
// back to the kernel as they are freed. Before the first window is shown.
void keep_frame_buffers();

}  // namespace framework::gtk
