/*
 * Checks content_type_for(path, body): the name's extension picks the type, case aside, and only
 * when it names nothing known are the first bytes sniffed, with application/octet-stream last.
 */
#include "framework/content_type.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ContentType, ComesFromTheRequestedNameThenFromTheBytes) {
  struct Case {
    std::string_view path;
    std::string_view body;
    std::string_view type;
  };
  // A dot in a directory name or at the start of a name is no extension, so dir.d/blob and .hidden
  // fall to sniffing; whitespace before an HTML doctype is skipped.
  const Case cases[] = {
      {"index.html", "", "text/html"},
      {"assets/index-Dg6.js", "", "text/javascript"},
      {"assets/a.mjs", "", "text/javascript"},
      {"assets/monaco-Dvl_Svmm.css", "", "text/css"},
      {"favicon.svg", "", "image/svg+xml"},
      {"assets/codicon-ngg6Pgfi.ttf", "", "font/ttf"},
      {"assets/APP.JS", "", "text/javascript"},
      {"json.worker.js", "<!doctype html>", "text/javascript"},  // the name wins over the bytes
      {"settings", "\n  <!DOCTYPE html><html>", "text/html"},
      {"settings", "<html lang=\"en\">", "text/html"},
      {"font", std::string_view("\x00\x01\x00\x00rest", 8), "font/ttf"},
      {"font", "wOF2....", "font/woff2"},
      {"picture", "\x89PNG\r\n\x1a\n....", "image/png"},
      {"dir.d/blob", "\x01\x02", "application/octet-stream"},
      {".hidden", "", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(framework::content_type_for(c.path, c.body), c.type) << c.path;
}

}  // namespace
