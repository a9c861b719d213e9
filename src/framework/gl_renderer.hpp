#pragma once
// Telling a software OpenGL implementation from a GPU by the renderer name it reports, or by
// the absence of any GPU device.

#include <filesystem>
#include <string_view>

namespace framework {

// True for the names Mesa's and others' CPU rasterisers report (llvmpipe, softpipe, swrast...).
[[nodiscard]] bool is_software_gl_renderer(std::string_view renderer);

// True when `devices` (/dev) holds a node OpenGL could reach a GPU through: the kernel's DRM nodes
// (dri/), NVIDIA's own (nvidia*) or WSL's (dxg). Without one, OpenGL can only be a CPU rasteriser.
[[nodiscard]] bool gpu_device_present(const std::filesystem::path& devices);

}  // namespace framework
