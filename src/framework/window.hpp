#pragma once
// A window of the application holding one web view. Main thread only.

#include <expected>
#include <string>
#include <string_view>

namespace framework {

class WebviewWindow {
 public:
  virtual ~WebviewWindow() = default;
  [[nodiscard]] virtual std::string_view label() const = 0;
  virtual void set_title(std::string_view title) = 0;
  // Brings a visible, not minimised window to the front with the keyboard focus.
  virtual std::expected<void, std::string> set_focus() = 0;
};

}  // namespace framework
