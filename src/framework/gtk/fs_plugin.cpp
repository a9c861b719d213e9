// The file-system plugin is registered for its place among the plugins; no grant
// of this application allows its page commands, so it serves none.

#include "framework/plugins.hpp"

namespace framework {
namespace {

class FsPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "fs"; }
};

}  // namespace

std::unique_ptr<Plugin> fs_plugin() { return std::make_unique<FsPlugin>(); }

}  // namespace framework
