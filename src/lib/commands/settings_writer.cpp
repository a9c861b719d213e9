/*
 * Builds the settings file's text by hand, so its layout stays fixed. A small writer keeps a stack
 * of member counts, one per open container. Opening a container pushes a count. Each key or array
 * element calls next, which places the comma, line break and indent. Closing pops the count.
 * settings_file_text drives the writer member by member, nesting session entries and keybindings
 * through the same calls.
 */
#include "lib/commands/settings_writer.hpp"

#include <string_view>
#include <vector>

#include "lib/commands/double_text.hpp"
#include "lib/commands/json_string.hpp"

namespace host {

namespace {

// Writes containers one member or element per line at the current depth.
class PrettyWriter {
 public:
  // Moves the text out. Call it once, after the outermost container has closed.
  std::string take() { return std::move(out_); }

  template <class Body>
  void object(Body body) {
    open('{');
    body();
    close('}');
  }
  template <class Items, class Element>
  void array(const Items& items, Element element) {
    open('[');
    for (const auto& item : items) {
      next();
      element(item);
    }
    close(']');
  }
  // Starts the next member of the open object.
  void key(std::string_view name) {
    next();
    append_json_string(out_, name);
    out_ += ": ";
  }

  void string(std::string_view value) { append_json_string(out_, value); }
  void optional_string(const std::optional<std::string>& value) {
    if (value) {
      string(*value);
    } else {
      out_ += "null";
    }
  }
  void number(std::uint32_t value) { out_ += std::to_string(value); }
  void number(double value) { out_ += shortest_double_text(value); }
  void boolean(bool value) { out_ += value ? "true" : "false"; }

 private:
  void open(char bracket) {
    out_ += bracket;
    counts_.push_back(0);
  }
  // A container's first member gets only a line break; later ones get a comma first. The indent is
  // two spaces per open container, so a session entry's keys (root object, array, entry object)
  // sit six spaces in.
  void next() {
    out_ += counts_.back()++ == 0 ? "\n" : ",\n";
    indent(counts_.size());
  }
  // An empty container closes right after its opening bracket, giving {} or []. Otherwise the
  // closing bracket goes on its own line at the parent's depth.
  void close(char bracket) {
    const bool empty = counts_.back() == 0;
    counts_.pop_back();
    if (!empty) {
      out_ += '\n';
      indent(counts_.size());
    }
    out_ += bracket;
  }
  void indent(std::size_t depth) { out_.append(2 * depth, ' '); }

  std::string out_;
  std::vector<std::size_t> counts_;  // members written so far, per open container
};

}  // namespace

std::string settings_file_text(const AppSettings& s) {
  PrettyWriter w;
  w.object([&] {
    w.key("theme"); w.string(s.theme);
    w.key("fontFamily"); w.string(s.fontFamily);
    w.key("fontSize"); w.number(s.fontSize);
    w.key("wordWrap"); w.boolean(s.wordWrap);
    w.key("recentFiles"); w.array(s.recentFiles, [&](const std::string& path) { w.string(path); });
    w.key("lastSession"); w.array(s.lastSession, [&](const SessionFile& file) {
      w.object([&] {
        w.key("path"); w.string(file.path);
        w.key("cursor_line"); w.number(file.cursor_line);
        w.key("cursor_column"); w.number(file.cursor_column);
        w.key("scroll_top"); w.number(file.scroll_top);
        w.key("scroll_left"); w.number(file.scroll_left);
        w.key("is_untitled"); w.boolean(file.is_untitled);
      });
    });
    w.key("autosave"); w.string(s.autosave);
    w.key("autosaveDelay"); w.number(s.autosaveDelay);
    w.key("showMinimap"); w.boolean(s.showMinimap);
    w.key("editorTheme"); w.string(s.editorTheme);
    w.key("keybindings"); w.object([&] {
      // Bindings come out in the unordered map's iteration order, which is not sorted.
      for (const auto& [command, keys] : s.keybindings) {
        w.key(command);
        w.string(keys);
      }
    });
    w.key("sortJsonKeys"); w.boolean(s.sortJsonKeys);
    w.key("openedFolder"); w.optional_string(s.openedFolder);
    w.key("sidebarWidth"); w.number(s.sidebarWidth);
    w.key("sidebarCollapsed"); w.boolean(s.sidebarCollapsed);
    w.key("activeTabPath"); w.optional_string(s.activeTabPath);
    // Left out entirely when unset, unlike the folder and tab paths, which are written as null.
    if (s.enableColumnSelection) {
      w.key("enableColumnSelection"); w.boolean(*s.enableColumnSelection);
    }
  });
  return w.take();
}

}  // namespace host
