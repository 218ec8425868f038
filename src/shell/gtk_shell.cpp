// The window shell on GTK 3 and WebKitGTK 4.1: one window, the embedded front end served from a
// fixed secure origin, the script bridge, the navigation lock and the WebDriver automation mode.
#include <string>

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <sodium.h>
#include <webkit2/webkit2.h>

#include "shell/bridge_message.hpp"
#include "shell/bridge_script.hpp"
#include "shell/drawing.hpp"
#include "shell/gobject_ptr.hpp"
#include "shell/instance_guard.hpp"
#include "shell/router.hpp"
#include "shell/shell.hpp"

namespace shell {
namespace {

constexpr const char *message_handler = "quorel";
constexpr int window_failure = 101;
// How often WebKit measures the web process's memory (see create_web_context).
constexpr double memory_poll_seconds = 300;

bool is_within(std::string_view uri, std::string_view origin) {
  return uri.starts_with(origin) && (uri.size() == origin.size() || uri[origin.size()] == '/');
}

std::string random_token() {
  if (sodium_init() < 0)
    return {};
  unsigned char bytes[24];
  randombytes_buf(bytes, sizeof bytes);
  char hex[2 * sizeof bytes + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The web view takes its language from the system's locale, never from the page's lang="fr": on
// a machine that is not in French, a date field orders its parts month first and reads a day typed
// first as the month (15/06/2026 stored as 2026-12-06, or refused), number fields and the page's
// Intl formats follow that locale, and navigator.language reads "C". The context's preferred
// languages set all of these for its web processes. The engine's own texts (a field's validation
// message, the context menu, the file chooser) are gettext's, read in both processes: LANGUAGE
// names French for them, which gettext honours whenever the locale is not plain "C". Called on the
// main thread before the first web process starts, which inherits the environment.
void speak_french(WebKitWebContext *context) {
  static const char *const languages[] = {"fr-FR", "fr", nullptr};
  webkit_web_context_set_preferred_languages(context, languages);
  g_setenv("LANGUAGE", "fr", TRUE);
}

// Read once at start: once an update has been renamed over the program, the kernel names the
// running image "… (deleted)", while the path given to plug-ins must stay the program's own.
std::filesystem::path running_executable() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

class GtkShell final : public plugin::Host {
public:
  GtkShell(ApplicationBuilder builder, Settings settings)
      : builder_(std::move(builder)), settings_(std::move(settings)),
        origin_(settings_.scheme + "://localhost"),
        router_(settings_.grant, builder_.plugins(), builder_.handler()), token_(random_token()),
        executable_(running_executable()) {}

  std::optional<std::string> run();

  const nlohmann::json &plugin_config(std::string_view plugin) const override {
    static const nlohmann::json none;
    const auto &plugins = settings_.plugin_config;
    const auto found = plugins.find(std::string(plugin));
    return found == plugins.end() ? none : *found;
  }

  void send_to_channel(std::int64_t channel, nlohmann::json message) override {
    const auto payload = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    auto script =
        "window.__quorel_deliver_" + token_ + "(" + std::to_string(channel) + ", " + payload + ");";
    on_main_thread([this, script = std::move(script)] {
      if (!view_)
        return;
      // Scripts are run in the order they are handed to the web view, so messages stay in order.
      webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                          nullptr, nullptr);
    });
  }

  void request_quit() override {
    if (guard_)
      guard_->mark_closing();
    on_main_thread([this] {
      if (application_)
        g_application_quit(G_APPLICATION(application_.get()));
    });
  }

  std::filesystem::path executable() const override { return executable_; }

private:
  template <class F> static void on_main_thread(F work) {
    auto *task = new std::function<void()>(std::move(work));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()> *>(data))();
          return G_SOURCE_REMOVE;
        },
        task, [](gpointer data) { delete static_cast<std::function<void()> *>(data); });
  }

  static void on_activate(GtkApplication *, gpointer self) {
    auto *shell = static_cast<GtkShell *>(self);
    if (shell->window_)
      return;
    if (auto error = shell->create_window()) {
      std::fprintf(stderr, "Failed to setup app: %s\n", error->c_str());
      std::fflush(stderr);
      std::_Exit(window_failure);
    }
  }

  std::optional<std::string> create_window();
  void create_web_context();
  void serve(WebKitURISchemeRequest *request);
  void on_message(JSCValue *value, WebKitScriptMessageReply *reply);

  static void on_scheme_request(WebKitURISchemeRequest *request, gpointer self) {
    static_cast<GtkShell *>(self)->serve(request);
  }
  static gboolean on_script_message(WebKitUserContentManager *, JSCValue *value,
                                    WebKitScriptMessageReply *reply, gpointer self) {
    static_cast<GtkShell *>(self)->on_message(value, reply);
    return TRUE;
  }
  static gboolean on_decide_policy(WebKitWebView *, WebKitPolicyDecision *decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static GtkWidget *on_create(WebKitWebView *, WebKitNavigationAction *, gpointer) {
    return nullptr; // no second window, ever
  }
  static void on_automation_started(WebKitWebContext *, WebKitAutomationSession *session,
                                    gpointer self);
  static WebKitWebView *on_automation_create_view(WebKitAutomationSession *, gpointer self) {
    return static_cast<GtkShell *>(self)->view_;
  }

  bool is_own_uri(std::string_view uri) const { return is_within(uri, origin_); }

  ApplicationBuilder builder_;
  Settings settings_;
  std::string origin_;
  Router router_;
  std::string token_;
  std::filesystem::path executable_;
  std::unique_ptr<InstanceGuard> guard_;
  GObjectPtr<GtkApplication> application_;
  GObjectPtr<WebKitWebContext> web_context_;
  GObjectPtr<WebKitUserContentManager> content_manager_;
  GtkWidget *window_ = nullptr;   // owned by the application once added
  WebKitWebView *view_ = nullptr; // owned by the window
};

void GtkShell::serve(WebKitURISchemeRequest *request) {
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  if (!is_own_uri(uri)) {
    GError *error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "unknown origin");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto asset =
      settings_.asset ? settings_.asset(webkit_uri_scheme_request_get_path(request)) : std::nullopt;
  if (!asset) {
    GError *error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "asset unavailable");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  const auto size = static_cast<gint64>(asset->bytes.size());
  auto *owned = new std::string(std::move(asset->bytes));
  GBytes *data = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string *>(p); },
      owned);
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(data));
  g_bytes_unref(data);
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  const std::string &type = asset->mime_type;
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
  SoupMessageHeaders *headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin_.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response.get(), headers); // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void GtkShell::on_message(JSCValue *value, WebKitScriptMessageReply *reply) {
  struct Pending {
    WebKitScriptMessageReply *reply;
    JSCContext *context;
  };
  auto pending = std::shared_ptr<Pending>(
      new Pending{webkit_script_message_reply_ref(reply),
                  static_cast<JSCContext *>(g_object_ref(jsc_value_get_context(value)))},
      [](Pending *p) {
        webkit_script_message_reply_unref(p->reply);
        g_object_unref(p->context);
        delete p;
      });
  auto respond = [pending](std::string envelope) {
    on_main_thread([pending, envelope = std::move(envelope)] {
      GObjectPtr<JSCValue> text(jsc_value_new_string(pending->context, envelope.c_str()));
      webkit_script_message_reply_return_value(pending->reply, text.get());
    });
  };

  // Only the top frame of the application's own page runs the bridge script and knows the token;
  // the page's address is checked again, in case the frame left the origin.
  const char *page = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  std::optional<BridgeCall> call;
  if (jsc_value_is_string(value)) {
    GCharPtr text(jsc_value_to_string(value));
    call = parse_bridge_message(text.get(), token_);
  }
  if (!call || !page || !is_own_uri(page)) {
    respond(err_envelope("Call refused: only the application's own page may call the host"));
    return;
  }
  router_.handle(call->name, call->args, respond);
}

gboolean GtkShell::on_decide_policy(WebKitWebView *, WebKitPolicyDecision *decision,
                                    WebKitPolicyDecisionType type, gpointer self) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto *action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char *uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!uri || !static_cast<GtkShell *>(self)->is_own_uri(uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
}

void GtkShell::on_automation_started(WebKitWebContext *, WebKitAutomationSession *session,
                                     gpointer self) {
  auto *shell = static_cast<GtkShell *>(self);
  auto *info = webkit_application_info_new();
  const auto &settings = shell->settings_;
  webkit_application_info_set_name(info, settings.product_name.c_str());
  webkit_application_info_set_version(info, settings.version_major, settings.version_minor,
                                      settings.version_patch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), self);
}

void GtkShell::create_web_context() {
  const std::string &identifier = settings_.identifier;
  const char *scheme = settings_.scheme.c_str();
  GCharPtr data(g_build_filename(g_get_user_data_dir(), identifier.c_str(), nullptr));
  GCharPtr cache(g_build_filename(g_get_user_cache_dir(), identifier.c_str(), nullptr));
  GObjectPtr<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
      "base-data-directory", data.get(), "base-cache-directory", cache.get(), nullptr));
  // WebKit measures the web process's memory on the page's own thread, by reading every line of
  // /proc/self/smaps, every 30 s by default. The offline map's heap lies in ten thousand mappings
  // and more, and one reading then holds the page for 150-300 ms, whatever the user is doing. Once
  // every five minutes is enough to release memory under pressure.
  WebKitMemoryPressureSettings *memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_poll_interval(memory, memory_poll_seconds);
  web_context_.reset(
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager",
                                      manager.get(), "memory-pressure-settings", memory, nullptr)));
  webkit_memory_pressure_settings_free(memory);
  speak_french(web_context_.get());
  webkit_web_context_register_uri_scheme(web_context_.get(), scheme, on_scheme_request, this,
                                         nullptr);
  auto *security = webkit_web_context_get_security_manager(web_context_.get());
  // Secure: isSecureContext, crypto.randomUUID and crypto.subtle exist on the page.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  if (settings_.automation) {
    webkit_web_context_set_automation_allowed(web_context_.get(), TRUE);
    g_signal_connect(web_context_.get(), "automation-started", G_CALLBACK(on_automation_started),
                     this);
  }

  content_manager_.reset(webkit_user_content_manager_new());
  webkit_user_content_manager_register_script_message_handler_with_reply(content_manager_.get(),
                                                                         message_handler, nullptr);
  g_signal_connect(content_manager_.get(),
                   (std::string("script-message-with-reply-received::") + message_handler).c_str(),
                   G_CALLBACK(on_script_message), this);
  const auto source = replace_all(
      replace_all(std::string(bridge_script_template), "@TOKEN@", token_), "@ORIGIN@", origin_);
  const std::string pattern = origin_ + "/*";
  const char *allow[] = {pattern.c_str(), nullptr};
  auto *script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content_manager_.get(), script);
  webkit_user_script_unref(script);
}

std::optional<std::string> GtkShell::create_window() {
  const auto &config = settings_.window;
  create_web_context();
  auto *settings = webkit_settings_new_with_settings(
      "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
      "enable-write-console-messages-to-stdout", FALSE, nullptr);
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_.get(),
                                       "user-content-manager", content_manager_.get(), "settings",
                                       settings, "is-controlled-by-automation",
                                       settings_.automation, nullptr));
  g_object_unref(settings);
  if (!view_)
    return "the web view could not be created";
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
  // The page's window.close() and the end of a WebDriver session close the window, which ends
  // the main loop cleanly: the web view writes its storage out first.
  g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView *, gpointer self) {
                     auto *shell = static_cast<GtkShell *>(self);
                     if (shell->window_)
                       gtk_widget_destroy(shell->window_);
                   }),
                   this);

  window_ = gtk_application_window_new(application_.get());
  gtk_window_set_title(GTK_WINDOW(window_), config.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), static_cast<int>(config.width),
                              static_cast<int>(config.height));
  if (config.min_width > 0 || config.min_height > 0) {
    GdkGeometry hints{};
    hints.min_width = static_cast<int>(config.min_width);
    hints.min_height = static_cast<int>(config.min_height);
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (config.center)
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
  if (!settings_.icons.empty()) {
    GList *icons = nullptr;
    for (const auto &png : settings_.icons) {
      GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
      if (loader && gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), nullptr) &&
          gdk_pixbuf_loader_close(loader.get(), nullptr))
        if (auto *pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get()))
          icons = g_list_append(icons, g_object_ref(pixbuf));
    }
    gtk_window_set_icon_list(GTK_WINDOW(window_), icons);
    g_list_free_full(icons, g_object_unref);
  }
  // WebKitGTK itself binds no zoom shortcut, and the window adds none: the page keeps its size.
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  const auto start = origin_ + "/" + config.page;
  webkit_web_view_load_uri(view_, start.c_str());
  gtk_widget_show_all(window_);
  gtk_widget_grab_focus(GTK_WIDGET(view_));
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget *, gpointer self) {
                     auto *shell = static_cast<GtkShell *>(self);
                     shell->view_ = nullptr;
                     shell->window_ = nullptr;
                   }),
                   this);
  return std::nullopt;
}

std::optional<std::string> GtkShell::run() {
  GCharPtr data(g_build_filename(g_get_user_data_dir(), settings_.identifier.c_str(), nullptr));
  InstanceGuard::Outcome outcome{};
  guard_ = InstanceGuard::acquire(data.get(), outcome);
  if (outcome != InstanceGuard::Outcome::primary) {
    std::fprintf(
        stderr,
        outcome == InstanceGuard::Outcome::presented
            ? "TIVORO Quorel est déjà ouvert : sa fenêtre est ramenée au premier plan.\n"
            : "TIVORO Quorel est déjà ouvert sur ces données ; réessayez dans un instant.\n");
    std::exit(0);
  }

  // Without a GPU, the web view would paint its layers with Mesa's software GL rasteriser: it
  // paints them on its processor threads instead (and only composites them through GL), which
  // keeps compositing and its effects. Read by the web process, which inherits the environment;
  // a value the user set stays.
  if (!has_render_node("/dev/dri"))
    g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
  if (!gtk_init_check(nullptr, nullptr))
    return "no graphical display is available (DISPLAY is not set or cannot be opened)";

  for (auto &plugin : builder_.plugins())
    plugin->setup(*this);

  // Uniqueness is the instance guard's job: it is keyed by the data folder, not by a bus name.
  application_.reset(gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE));
  g_signal_connect(application_.get(), "activate", G_CALLBACK(on_activate), this);
  guard_->listen([this] {
    if (window_)
      gtk_window_present(GTK_WINDOW(window_));
  });
  g_application_run(G_APPLICATION(application_.get()), 0, nullptr);
  guard_->mark_closing();
  // The lock stays held until the process is gone, after the web view's processes have written
  // the storage out: a program started by a restart waits for that.
  static_cast<void>(guard_.release());
  return std::nullopt;
}

} // namespace

std::optional<std::string> run(ApplicationBuilder builder, Settings settings) {
  GtkShell shell(std::move(builder), std::move(settings));
  return shell.run();
}

} // namespace shell
