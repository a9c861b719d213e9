/*
 * page_files lists the source files of a small page, and packed_page packs a list with
 * asset_pack::pack_assets. Asset tests can therefore change a copy of the list, repack it, and
 * compare what the table gives back with the source bytes.
 */
#pragma once
// A small page packed the way the build packs the real one.

#include <memory>

#include <gtest/gtest.h>

#include "pack.hpp"

namespace test_fixture {

// A function-local static builds the list once. The list holds a repetitive 200 000-byte script to
// exercise compression, a key with a space, a nested index page, and font bytes that contain NULs,
// built with an explicit length of 10 so the NULs are kept.
inline const std::vector<asset_pack::SourceFile>& page_files() {
  static const std::vector<asset_pack::SourceFile> files{
      {"/index.html", "<!doctype html><html><body><div id=\"root\"></div></body></html>"},
      {"/about.html", "<!doctype html><p>about</p>"},
      {"/docs/index.html", "<!doctype html><p>docs</p>"},
      {"/assets/index-Ab_c-123.js", "import './monaco-Xy9.js';"},
      {"/assets/monaco-Xy9.js", std::string(200'000, 'm')},
      {"/assets/index-Q1.css", "body{margin:0}"},
      {"/assets/my file.css", "p{}"},
      {"/assets/codicon-Z9.ttf", std::string("\x00\x01\x00\x00glyphs", 10)},
      {"/favicon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
  };
  return files;
}

inline std::unique_ptr<asset_pack::PackedAssets> packed_page(std::vector<asset_pack::SourceFile> files = page_files()) {
  auto packed = asset_pack::pack_assets(std::move(files), 5);
  // A failed pack is recorded with ADD_FAILURE, which lets the test continue, and nullptr is
  // returned instead of the packed page.
  if (!packed) ADD_FAILURE() << packed.error();
  return packed ? std::move(*packed) : nullptr;
}

}  // namespace test_fixture
