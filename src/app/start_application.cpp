#include "app/start_application.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

#include "app/context.hpp"
#include "app/test_hooks.hpp"
#include "gateway/gateway.hpp"
#include "shell/shell.hpp"

#ifdef QUOREL_HAVE_UPDATER
#include "updater/updater.hpp"
#else
#include "app/placeholder_plugins.hpp"
#endif

namespace app {
namespace {

constexpr std::size_t context_stack_size = 8 * 1024 * 1024;
constexpr int start_failure = 101;
// At most 15 characters: the kernel's limit for a thread name.
constexpr const char *context_thread_name = "gen-app-context";

struct ContextThread {
  AssetTable assets;
  std::optional<ApplicationContext> context;
};

void *context_thread_entry(void *argument) {
  auto *thread = static_cast<ContextThread *>(argument);
  pthread_setname_np(pthread_self(), context_thread_name);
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

std::unique_ptr<Plugin> updater_plugin() {
#ifdef QUOREL_HAVE_UPDATER
  return updater::make_updater_plugin();
#else
  return make_placeholder_updater_plugin();
#endif
}

#ifdef QUOREL_HAVE_UPDATER
// The page frees an update offer it no longer needs with "plugin:resources|close"; the only
// resources this application hands out are those offers.
class ResourcesPlugin final : public Plugin {
public:
  std::string_view name() const override { return "resources"; }
  void setup(PluginHost &) override {}
  void invoke(std::string_view command, const nlohmann::json &args,
              PluginResponder responder) override {
    if (command != "close")
      return responder.reject("Command plugin:resources|" + std::string(command) + " not found");
    const auto rid = args.is_object() ? args.value("rid", nlohmann::json()) : nlohmann::json();
    if (!rid.is_number_integer())
      return responder.reject("Command plugin:resources|close needs an integer rid");
    if (!updater::close_resource(rid.get<std::int64_t>()))
      return responder.reject("Resource " + std::to_string(rid.get<std::int64_t>()) + " not found");
    responder.resolve(nullptr);
  }
};
#endif

std::unique_ptr<Plugin> process_plugin() {
#ifdef QUOREL_HAVE_UPDATER
  return updater::make_process_plugin();
#else
  return make_placeholder_process_plugin();
#endif
}

} // namespace

void start_application() {
  shell::ApplicationBuilder builder;
  builder.plugin(updater_plugin());
  builder.plugin(process_plugin());
#ifdef QUOREL_HAVE_UPDATER
  builder.plugin(std::make_unique<ResourcesPlugin>());
#endif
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
  if (status != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", std::strerror(status));
    std::exit(start_failure);
  }
  pthread_join(handle, nullptr);
  if (!thread.context)
    fail("the generated application context panicked during creation");

  if (auto error = shell::run(std::move(builder), std::move(*thread.context))) {
    std::fprintf(stderr, "Erreur pendant le démarrage de TIVORO Quorel: %s\n", error->c_str());
    std::exit(start_failure);
  }
}

} // namespace app
