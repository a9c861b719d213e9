#pragma once
// Owning handles for GLib objects and strings; nothing else here unrefs or frees by hand.

#include <glib-object.h>

#include <memory>
#include <string>
#include <utility>

namespace framework::gtk {

// Owns one reference to a GObject.
template <typename T>
class g_object_ptr {
 public:
  g_object_ptr() = default;
  // Takes over a reference the caller owns (a "transfer full" result).
  static g_object_ptr adopt(T* object) {
    g_object_ptr ptr;
    ptr.object_ = object;
    return ptr;
  }
  // Adds a reference of our own to a borrowed object.
  static g_object_ptr share(T* object) {
    if (object) g_object_ref(object);
    return adopt(object);
  }
  g_object_ptr(const g_object_ptr& other) : object_(other.object_) {
    if (object_) g_object_ref(object_);
  }
  g_object_ptr(g_object_ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  g_object_ptr& operator=(g_object_ptr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~g_object_ptr() {
    if (object_) g_object_unref(object_);
  }
  [[nodiscard]] T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// Owns a value whose type has a release function of its own (boxed types,
// variants): owned_ptr<GVariant, g_variant_unref>.
template <typename T, auto Release>
struct release_with {
  void operator()(T* value) const { Release(value); }
};
template <typename T, auto Release>
using owned_ptr = std::unique_ptr<T, release_with<T, Release>>;

struct g_free_deleter {
  void operator()(void* p) const { g_free(p); }
};
using g_str_ptr = std::unique_ptr<char, g_free_deleter>;

struct g_error_deleter {
  void operator()(GError* e) const { g_error_free(e); }
};
using g_error_ptr = std::unique_ptr<GError, g_error_deleter>;

struct g_bytes_deleter {
  void operator()(GBytes* b) const { g_bytes_unref(b); }
};
using g_bytes_ptr = std::unique_ptr<GBytes, g_bytes_deleter>;

// Bytes that own `text`: its buffer is handed over, not copied.
inline g_bytes_ptr owned_bytes(std::string text) {
  auto* owned = new std::string(std::move(text));
  return g_bytes_ptr(g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::string*>(data); }, owned));
}

}  // namespace framework::gtk
