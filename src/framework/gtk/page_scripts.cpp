#include "framework/gtk/page_scripts.hpp"

// The .js files are pulled in by the assembler, so they stay plain script sources;
// QORVEX_SCRIPTS_DIR comes from the build, which also rebuilds this file when they change.
#define QORVEX_STRINGIFY2(x) #x
#define QORVEX_STRINGIFY(x) QORVEX_STRINGIFY2(x)
#define QORVEX_EMBED(symbol, file)                                            \
  asm(".pushsection .rodata\n"                                                \
      ".global " #symbol "_start\n" #symbol "_start:\n"                       \
      ".incbin \"" QORVEX_STRINGIFY(QORVEX_SCRIPTS_DIR) "/" file "\"\n"       \
      ".global " #symbol "_end\n" #symbol "_end:\n"                           \
      ".popsection\n");                                                       \
  extern "C" const char symbol##_start[];                                     \
  extern "C" const char symbol##_end[];

QORVEX_EMBED(qorvex_bridge_js, "bridge.js")
QORVEX_EMBED(qorvex_link_click_js, "link_click.js")

namespace framework::gtk::page_scripts {

std::string_view bridge() {
  return {qorvex_bridge_js_start, static_cast<std::size_t>(qorvex_bridge_js_end - qorvex_bridge_js_start)};
}

std::string_view link_click() {
  return {qorvex_link_click_js_start,
          static_cast<std::size_t>(qorvex_link_click_js_end - qorvex_link_click_js_start)};
}

}  // namespace framework::gtk::page_scripts
