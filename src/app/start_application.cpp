/*
 * Wires the plug-ins, the command handler and the application context into the window shell and
 * runs it. The context is built on a separate thread with a fixed stack size, and the calling
 * thread waits for it before going on. Its contents are then moved into shell settings, whose
 * callbacks own the grant and the assets. Each start-up failure handled here is written to
 * standard error and ends the process with the same exit code.
 */
#include "app/start_application.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

#include "app/context.hpp"
#include "app/plugins.hpp"
#include "app/test_hooks.hpp"
#include "gateway/gateway.hpp"
#include "shell/shell.hpp"

namespace app {
namespace {

constexpr std::size_t context_stack_size = 8 * 1024 * 1024;
constexpr int start_failure = 101;
// At most 15 characters: the kernel's limit for a thread name.
constexpr const char *context_thread_name = "gen-app-context";
// The page's origin is "tivoro://localhost": local storage and IndexedDB are keyed by it.
constexpr const char *origin_scheme = "tivoro";

// Shared by the two threads without a lock: the starter fills assets before creating the thread
// and reads context only after joining it. An empty context after the join means the build threw.
struct ContextThread {
  AssetTable assets;
  std::optional<ApplicationContext> context;
};

void *context_thread_entry(void *argument) {
  auto *thread = static_cast<ContextThread *>(argument);
  pthread_setname_np(pthread_self(), context_thread_name);
  // No exception may leave a thread's entry function, or the whole process would be terminated. It
  // is reported here, and the starter sees the failure through the empty context.
  try {
    thread->context = context_thread_body(std::move(thread->assets));
  } catch (const std::exception &error) {
    std::fprintf(stderr, "thread '%s' panicked: %s\n", context_thread_name, error.what());
  } catch (...) {
    std::fprintf(stderr, "thread '%s' panicked\n", context_thread_name);
  }
  return nullptr;
}

[[noreturn]] void fail(const char *report) {
  std::fprintf(stderr, "%s\n", report);
  std::fflush(stderr);
  std::exit(start_failure);
}

// What the window shell needs of the context; the shell keeps it for the life of the process.
shell::Settings shell_settings(ApplicationContext context) {
  // Needs at least one window, which start_application checks beforehand. The reference points
  // into the local context, so the configuration's windows must stay in place while other members
  // are moved out.
  const auto &window = context.config.windows.front();
  shell::Settings settings;
  settings.product_name = context.config.product_name;
  settings.version_major = context.package.version.major;
  settings.version_minor = context.package.version.minor;
  settings.version_patch = context.package.version.patch;
  settings.identifier = context.config.identifier;
  settings.scheme = origin_scheme;
  settings.window = {window.title,     window.url,        window.width, window.height,
                     window.min_width, window.min_height, window.center};
  if (context.default_window_icon)
    for (const auto &image : *context.default_window_icon)
      settings.icons.push_back(image.png);
  // The label is copied because the closure outlives this function's context. Every query is
  // answered for this one window and for local pages.
  settings.grant = [authority = std::move(context.authority),
                    label = window.label](std::string_view command) {
    return authority.allows(command, label, PageContext::local);
  };
  settings.asset =
      [assets = std::move(context.assets)](std::string_view path) -> std::optional<shell::Asset> {
    const auto *asset = find_asset(assets, path);
    // A path not in the table and an asset that fails to decompress both give no value.
    auto bytes = asset ? decompress(*asset) : std::nullopt;
    if (!bytes)
      return std::nullopt;
    return shell::Asset{std::move(*bytes), std::string(mime_type(asset->path))};
  };
  settings.plugin_config = std::move(context.config.plugins);
  settings.automation = embedded::automation_requested();
  return settings;
}

} // namespace

void start_application() {
  shell::ApplicationBuilder builder;
  for (auto &plugin : shell_plugins())
    builder.add_plugin(std::move(plugin));
  // The test hook is asked first; when it gives no value, as it does for every name in the release
  // executable, the command goes to the gateway.
  builder.command_handler([](std::string_view name, const nlohmann::json &args) {
    if (auto reply = test_hook_command(name))
      return reply;
    return gateway::dispatch_command(name, args);
  });

  // std::thread cannot choose its stack size; the context is built with 8 MiB like the shell
  // expects.
  ContextThread thread{embedded_asset_table(), std::nullopt};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int status = pthread_attr_setstacksize(&attributes, context_stack_size);
  pthread_t handle{};
  if (status == 0)
    status = pthread_create(&handle, &attributes, context_thread_entry, &thread);
  pthread_attr_destroy(&attributes);
  // The pthread functions return their error number instead of setting errno, so status goes
  // straight to strerror. A refused stack size skips the creation and arrives here too.
  if (status != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", std::strerror(status));
    std::exit(start_failure);
  }
  pthread_join(handle, nullptr);
  if (!thread.context)
    fail("the generated application context panicked during creation");

  // Must come before shell_settings, which takes the first window unconditionally.
  if (thread.context->config.windows.empty())
    fail("Erreur pendant le démarrage de TIVORO Quorel: no window in the configuration");
  if (auto error = shell::run(std::move(builder), shell_settings(std::move(*thread.context)))) {
    std::fprintf(stderr, "Erreur pendant le démarrage de TIVORO Quorel: %s\n", error->c_str());
    std::exit(start_failure);
  }
}

} // namespace app
