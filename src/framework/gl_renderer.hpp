#pragma once
// Telling a software OpenGL implementation from a GPU by the renderer name it reports.

#include <string_view>

namespace framework {

// True for the names Mesa's and others' CPU rasterisers report (llvmpipe, softpipe, swrast...).
[[nodiscard]] bool is_software_gl_renderer(std::string_view renderer);

}  // namespace framework
