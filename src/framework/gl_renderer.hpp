#pragma once
// Telling a software OpenGL implementation from a GPU by the renderer name it reports, or by
// the absence of any GPU device, and what GTK should draw windows with for it.

#include <filesystem>
#include <string>
#include <string_view>

namespace framework {

// True for the names Mesa's and others' CPU rasterisers report (llvmpipe, softpipe, swrast...).
[[nodiscard]] bool is_software_gl_renderer(std::string_view renderer);

// The GSK renderer windows should be drawn with, or null to leave GTK's default: its cairo
// renderer where OpenGL is software, unless the user named a renderer (GSK_RENDERER; null when
// unset).
[[nodiscard]] const char* window_renderer(const char* user_renderer, bool gl_in_software);

// True when `devices` (/dev) holds a node OpenGL could reach a GPU through: the kernel's DRM nodes
// (dri/), NVIDIA's own (nvidia*) or WSL's (dxg). Without one, OpenGL can only be a CPU rasteriser.
[[nodiscard]] bool gpu_device_present(const std::filesystem::path& devices);

// GDK_DEBUG as it reads with OpenGL switched off, the flags already given (null when unset) kept.
[[nodiscard]] std::string gdk_debug_without_gl(const char* current);

}  // namespace framework
