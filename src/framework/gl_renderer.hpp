#pragma once
// Telling a software OpenGL implementation from a GPU by the renderer name it reports, and
// what GTK should draw windows with for it.

#include <string_view>

namespace framework {

// True for the names Mesa's and others' CPU rasterisers report (llvmpipe, softpipe, swrast...).
[[nodiscard]] bool is_software_gl_renderer(std::string_view renderer);

// The GSK renderer windows should be drawn with, or null to leave GTK's default: its cairo
// renderer where OpenGL is software, unless the user named a renderer (GSK_RENDERER; null when
// unset).
[[nodiscard]] const char* window_renderer(const char* user_renderer, bool gl_in_software);

}  // namespace framework
