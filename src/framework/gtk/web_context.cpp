/*
 * Builds the WebKit context and network session the windows use: a URI scheme whose requests serve
 * answers from the application's asset table in memory, registered as secure and CORS-enabled. In
 * test builds the context allows WebDriver automation and takes its network session from it;
 * otherwise the session keeps its data and cache in folders named after the package identifier
 * under the user's data and cache directories. The App is borrowed as callback data by the scheme
 * handler and automation signal, so it must outlive the context.
 */
#include "framework/gtk/web_context.hpp"

#include <libsoup/soup.h>

#include <string>

#include "framework/asset_serving.hpp"
#include "framework/gtk/app.hpp"
#include "framework/gtk/window.hpp"

namespace framework::gtk {
namespace {

void fail(WebKitURISchemeRequest* request, const std::string& message) {
  // Every failure, a foreign origin or a missing asset alike, is reported as not found with the
  // given text.
  g_error_ptr error{g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str())};
  webkit_uri_scheme_request_finish_error(request, error.get());
}

// Serves one request of the application origin from the asset table, in memory.
void serve(WebKitURISchemeRequest* request, gpointer data) {
  const App& app = *static_cast<const App*>(data);
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  // A missing or empty path is served as "/", so a request for the bare origin asks for the root
  // asset.
  const std::string path = raw_path && *raw_path ? raw_path : "/";
  // The URI must start with the origin and a slash; a request that shares the scheme but names
  // another origin is refused here.
  if (!uri.starts_with(std::string(app_origin) + "/")) return fail(request, "asset not found: " + path);
  const Context& context = app.context();
  auto asset = serve_asset(context.assets, context.config.content_security_policy, path);
  if (!asset) return fail(request, asset.error());

  // The asset body's buffer moves into the GBytes uncopied; the memory stream keeps its own
  // reference, so these bytes may be released when the function returns.
  const g_bytes_ptr bytes = owned_bytes(std::move(asset->body));
  auto stream = g_object_ptr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  const auto size = static_cast<gint64>(g_bytes_get_size(bytes.get()));
  auto response = g_object_ptr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), asset->content_type.c_str());
  // The content type is set both through the response and in the headers; the security policy
  // header is added only when serve_asset returned one.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", asset->content_type.c_str());
  if (asset->content_security_policy) {
    soup_message_headers_append(headers, "Content-Security-Policy", asset->content_security_policy->c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

#ifdef QORVEX_AUTOMATION
// Test builds only: WebDriver sessions know the application by its package name and drive the window "main".
void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  const owned_ptr<WebKitApplicationInfo, webkit_application_info_unref> info(webkit_application_info_new());
  const auto& package = static_cast<const App*>(data)->context().config.package;
  webkit_application_info_set_name(info.get(), package.package_name.c_str());
  webkit_application_info_set_version(info.get(), package.version.major, package.version.minor,
                                      package.version.patch);
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view",
                   G_CALLBACK(+[](WebKitAutomationSession*, gpointer data) -> WebKitWebView* {
                     const auto& app = *static_cast<const App*>(data);
                     // The session drives the existing "main" window's view, or gets null when
                     // that window is missing or not a GTK window.
                     auto window = std::dynamic_pointer_cast<Window>(app.webview_window("main"));
                     return window ? window->view() : nullptr;
                   }),
                   data);
}
#endif

}  // namespace

WebEnvironment create_web_environment(App& app) {
  WebEnvironment environment;
  environment.context = g_object_ptr<WebKitWebContext>::adopt(webkit_web_context_new());
  WebKitWebContext* context = environment.context.get();
  const std::string scheme(app_scheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), &serve, &app, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
#ifdef QORVEX_AUTOMATION
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &app);
  // share adds a reference because the context keeps its automation session; the adopt below takes
  // the only reference of a new session.
  environment.session = g_object_ptr<WebKitNetworkSession>::share(
      webkit_web_context_get_network_session_for_automation(context));
#else
  const std::string& id = app.context().config.package.identifier;
  // Both paths are the user's data or cache directory joined with the identifier, one folder each
  // per application.
  g_str_ptr data_dir{g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr)};
  g_str_ptr cache_dir{g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr)};
  environment.session =
      g_object_ptr<WebKitNetworkSession>::adopt(webkit_network_session_new(data_dir.get(), cache_dir.get()));
#endif
  return environment;
}

}  // namespace framework::gtk
