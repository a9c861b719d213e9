/*
 * Produces the settings file's text. write_record walks a record's field list, and write_value
 * picks a PrettyWriter call by each member's type. PrettyWriter keeps a stack of member counts,
 * one per open container: next() reads it to decide whether a comma is due, and close() reads it
 * to decide whether the container was empty. Session entries are nested records and go back
 * through write_record.
 */
#include "lib/settings/settings_writer.hpp"

#include <string_view>
#include <vector>

#include "lib/json/double_text.hpp"
#include "lib/json/json_string.hpp"
#include "lib/settings/settings_fields.hpp"

namespace host {

namespace {

// Writes containers one member or element per line at the current depth.
class PrettyWriter {
 public:
  // Meant for after the outermost container has closed.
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
  void next() {
    // The first member gets only a line break and later ones a comma before it; the indent is the
    // number of open containers, so a key inside a lastSession entry sits at depth 3 (outer
    // object, array, entry), six spaces.
    out_ += counts_.back()++ == 0 ? "\n" : ",\n";
    indent(counts_.size());
  }
  void close(char bracket) {
    // An empty container closes right after its opening bracket, as {} or []; otherwise the
    // bracket goes on its own line, indented after the pop to the parent's depth.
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

// Declared ahead because write_value writes each session entry through it.
template <class Record>
void write_record(PrettyWriter& w, const Record& record);

template <class Value>
void write_value(PrettyWriter& w, std::string_view key, const Value& value) {
  if constexpr (std::is_same_v<Value, std::optional<bool>>) {
    if (!value) return;  // no choice yet: left out
    w.key(key);
    w.boolean(*value);
  } else {
    w.key(key);
    if constexpr (std::is_same_v<Value, std::string>) {
      w.string(value);
    } else if constexpr (std::is_same_v<Value, std::optional<std::string>>) {
      w.optional_string(value);
    } else if constexpr (std::is_same_v<Value, bool>) {
      w.boolean(value);
    } else if constexpr (std::is_same_v<Value, std::vector<std::string>>) {
      w.array(value, [&](const std::string& text) { w.string(text); });
    } else if constexpr (std::is_same_v<Value, std::vector<SessionFile>>) {
      w.array(value, [&](const SessionFile& file) { write_record(w, file); });
    } else if constexpr (std::is_same_v<Value, std::unordered_map<std::string, std::string>>) {
      w.object([&] {
        for (const auto& [name, text] : value) {
          w.key(name);
          w.string(text);
        }
      });
    } else {
      // Only the uint32_t and double members reach this branch, each taking number's matching
      // overload.
      w.number(value);
    }
  }
}

template <class Record>
void write_record(PrettyWriter& w, const Record& record) {
  w.object([&] {
    for_each_field(fields_of<Record>(), [&](const auto& field) { write_value(w, field.key, record.*field.member); });
  });
}

}  // namespace

std::string settings_file_text(const AppSettings& settings) {
  PrettyWriter w;
  write_record(w, settings);
  return w.take();
}

}  // namespace host
