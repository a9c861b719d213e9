/*
 * Checks two tests behind choosing GL rendering. is_software_gl_renderer tells CPU rasterisers
 * from GPUs by the renderer string. gpu_device_present looks under a given root, standing for
 * /dev, for a GPU device node.
 */
#include "framework/gl_renderer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(GlRenderer, TellsCpuRasterisersFromGpus) {
  // A virtualised GPU such as virgl counts as hardware, and an empty string is no software
  // renderer.
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"SWR (LLVM 12.0.0, 256 bits)", true},
      {"Microsoft Basic Render Driver", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"virgl (Intel(R) Iris(R) Xe Graphics)", false},
      {"", false},
  };
  for (const auto& [renderer, software] : cases) EXPECT_EQ(framework::is_software_gl_renderer(renderer), software) << renderer;
}

TEST(GlRenderer, FindsAGpuOnlyThroughADeviceNode) {
  struct Case {
    std::vector<const char*> folders;
    std::vector<const char*> nodes;
    bool gpu;
  };
  // A dri folder without nodes is not enough; render and card nodes are looked for inside dri,
  // nvidia and dxg nodes at the root.
  const Case cases[] = {
      {{}, {}, false},
      {{"dri"}, {}, false},  // the folder alone, as some containers mount it
      {{"dri"}, {"dri/renderD128"}, true},
      {{"dri"}, {"dri/card0"}, true},
      {{}, {"nvidia0", "nvidiactl"}, true},
      {{}, {"dxg"}, true},
      {{"input", "snd"}, {"null", "tty0", "fb0"}, false},
  };
  const auto root = std::filesystem::path(::testing::TempDir()) / "gl_renderer_devices";
  for (const auto& [folders, nodes, gpu] : cases) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    for (const char* folder : folders) std::filesystem::create_directories(root / folder);
    // The nodes are ordinary one-byte files, so the check goes by name, not by device type.
    for (const char* node : nodes) std::ofstream(root / node).put('\n');
    std::string names;
    for (const char* node : nodes) names += std::string(node) + " ";
    EXPECT_EQ(framework::gpu_device_present(root), gpu) << names;
  }
  std::filesystem::remove_all(root);
  EXPECT_FALSE(framework::gpu_device_present(root)) << "a missing /dev";
}

}  // namespace
