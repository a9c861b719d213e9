/*
 * Gives two checks for whether OpenGL runs on a GPU. One is a case-insensitive substring match of
 * the renderer name against known CPU rasteriser markers; the other scans a device directory for
 * DRM, WSL or NVIDIA nodes.
 */
#include "framework/gl_renderer.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <system_error>

namespace framework {

bool is_software_gl_renderer(std::string_view renderer) {
  std::string name(renderer);
  std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Mesa: "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer" (swrast, also
  // the classic name), "SWR"; Microsoft's WARP reports "Microsoft Basic Render Driver".
  constexpr std::array<std::string_view, 5> software{"llvmpipe", "softpipe", "software rasterizer", "swrast",
                                                     "basic render driver"};
  // Any name that begins with "swr" counts, whatever follows it.
  if (name.starts_with("swr")) return true;
  return std::ranges::any_of(software, [&](std::string_view marker) { return name.find(marker) != std::string::npos; });
}

bool gpu_device_present(const std::filesystem::path& devices) {
  std::error_code error;
  // On an error such as a missing dri directory, is_empty returns false, so the error check stops
  // that from reading as "has nodes".
  if (!std::filesystem::is_empty(devices / "dri", error) && !error) return true;
  if (std::filesystem::exists(devices / "dxg", error)) return true;
  for (std::filesystem::directory_iterator it(devices, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with("nvidia")) return true;
  }
  return false;
}

}  // namespace framework
