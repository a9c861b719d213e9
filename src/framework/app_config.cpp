/*
 * Turns the application's JSON configuration text into an AppConfig holding package identity, a
 * parsed version, the window list and one content security policy string. parse_app_config walks
 * the document and calls window_from for each window. read_optional leaves any setting the
 * document omits at its default, and parse_version checks the version text separately. A missing
 * required key, a wrong value type or bad JSON raises a library exception, which parse_app_config
 * turns into one error string; a malformed version returns its own error instead.
 */
#include <charconv>

#include <nlohmann/json.hpp>

#include "framework/context.hpp"

namespace framework {

namespace {

// A setting the document leaves out keeps the framework's default.
template <typename T>
void read_optional(const nlohmann::json& object, const char* key, T& into) {
  // A key that is present but holds the wrong type still throws from get, and parse_app_config
  // reports that as an invalid configuration.
  if (const auto it = object.find(key); it != object.end()) into = it->get<T>();
}

WindowConfig window_from(const nlohmann::json& object) {
  WindowConfig window;
  // label and url are required, so at() throws when either is missing, unlike the optional keys
  // below.
  window.label = object.at("label").get<std::string>();
  window.url = object.at("url").get<std::string>();
  read_optional(object, "title", window.title);
  read_optional(object, "width", window.width);
  read_optional(object, "height", window.height);
  read_optional(object, "resizable", window.resizable);
  read_optional(object, "decorations", window.decorations);
  read_optional(object, "visible", window.visible);
  read_optional(object, "focus", window.focus);
  read_optional(object, "shadow", window.shadow);
  read_optional(object, "fullscreen", window.fullscreen);
  read_optional(object, "maximized", window.maximized);
  read_optional(object, "center", window.center);
  read_optional(object, "transparent", window.transparent);
  read_optional(object, "alwaysOnTop", window.always_on_top);
  read_optional(object, "dragDropEnabled", window.drag_drop_enabled);
  read_optional(object, "zoomHotkeysEnabled", window.zoom_hotkeys_enabled);
  read_optional(object, "useHttpsScheme", window.use_https_scheme);
  return window;
}

}  // namespace

// Accepts exactly three dot-separated unsigned decimal numbers that each fit uint32_t: "1.2.3"
// gives 1, 2 and 3, while "1.2", "1..3" and "1.2.3-beta" all fail with the same message.
std::expected<Version, std::string> parse_version(std::string_view text) {
  Version version;
  // The pointers let one loop fill major, minor and patch in order.
  std::uint32_t* parts[] = {&version.major, &version.minor, &version.patch};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) {
      if (p == end || *p != '.') return std::unexpected("invalid version " + std::string(text));
      ++p;
    }
    const auto [next, ec] = std::from_chars(p, end, *parts[i]);
    // ec is invalid_argument when no digit starts at p, and result_out_of_range when the value
    // does not fit 32 bits.
    if (ec != std::errc{} || next == p) return std::unexpected("invalid version " + std::string(text));
    p = next;
  }
  // Text after the patch number, such as a pre-release suffix, is rejected rather than ignored.
  if (p != end) return std::unexpected("invalid version " + std::string(text));
  return version;
}

std::expected<AppConfig, std::string> parse_app_config(std::string_view json_text) {
  try {
    const auto document = nlohmann::json::parse(json_text);
    AppConfig config;
    auto& package = config.package;
    package.product_name = document.at("productName").get<std::string>();
    // The version error is returned as it is, without the "invalid application configuration"
    // prefix.
    auto version = parse_version(document.at("version").get<std::string>());
    if (!version) return std::unexpected(version.error());
    package.version = *version;
    package.identifier = document.at("identifier").get<std::string>();
    // Name, authors and description sit under the nested "package" object, while productName,
    // version and identifier are top-level keys.
    const auto& info = document.at("package");
    package.package_name = info.at("name").get<std::string>();
    package.authors = info.at("authors").get<std::vector<std::string>>();
    package.description = info.at("description").get<std::string>();

    const auto& app = document.at("app");
    for (const auto& window : app.at("windows")) config.windows.push_back(window_from(window));
    // Written as a list of directives so the file stays readable; served as one line.
    for (const auto& directive : app.at("security").at("csp")) {
      // The separator goes only between directives, so ["default-src 'self'", "img-src *"] becomes
      // "default-src 'self'; img-src *", and an empty list leaves the policy empty.
      if (!config.content_security_policy.empty()) config.content_security_policy += "; ";
      config.content_security_policy += directive.get<std::string>();
    }
    return config;
  } catch (const nlohmann::json::exception& e) {
    // Each missing key, wrong type or JSON syntax error ends here, with the library's message
    // appended.
    return std::unexpected(std::string("invalid application configuration: ") + e.what());
  }
}

}  // namespace framework
