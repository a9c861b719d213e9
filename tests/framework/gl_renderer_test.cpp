#include "framework/gl_renderer.hpp"

#include <gtest/gtest.h>

namespace {

TEST(GlRenderer, TellsCpuRasterisersFromGpus) {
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

TEST(GlRenderer, ChoosesCairoForSoftwareGlUnlessTheUserNamedARenderer) {
  struct Case {
    const char* user;
    bool software;
    const char* chosen;
  };
  const Case cases[] = {
      {nullptr, true, "cairo"}, {"", true, "cairo"},  {nullptr, false, nullptr},
      {"gl", true, nullptr},    {"ngl", true, nullptr}, {"cairo", false, nullptr},
  };
  for (const auto& [user, software, chosen] : cases) {
    EXPECT_STREQ(framework::window_renderer(user, software), chosen) << (user ? user : "(unset)") << " " << software;
  }
}

}  // namespace
