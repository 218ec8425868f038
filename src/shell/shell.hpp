#pragma once
// The window shell as start-up sees it. Nothing here touches the toolkit: one implementation per
// system web view (gtk_shell.cpp for WebKitGTK) provides run().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/context.hpp"
#include "app/plugin.hpp"
#include "gateway/gateway.hpp"

namespace shell {

/** Answers the application's own commands; no value when the name is not one of them. */
using CommandHandler =
    std::function<std::optional<gateway::Reply>(std::string_view name, const nlohmann::json &args)>;

/** The application under assembly: the shell's defaults, its plug-ins and the command handler. */
class ApplicationBuilder {
public:
  ApplicationBuilder &plugin(std::unique_ptr<app::Plugin> plugin) {
    plugins_.push_back(std::move(plugin));
    return *this;
  }
  ApplicationBuilder &command_handler(CommandHandler handler) {
    handler_ = std::move(handler);
    return *this;
  }
  std::vector<std::unique_ptr<app::Plugin>> &plugins() { return plugins_; }
  const CommandHandler &handler() const { return handler_; }

private:
  std::vector<std::unique_ptr<app::Plugin>> plugins_;
  CommandHandler handler_;
};

/** Builds the application, creates the window "main" and runs the event loop on the calling
 *  thread until the window closes. Returns the description of the error when the application
 *  cannot be built. Ends the process itself with 101 when the window cannot be created, and with 0
 *  when another instance already runs on the same data (after bringing its window forward). */
std::optional<std::string> run(ApplicationBuilder builder, app::ApplicationContext context);

} // namespace shell
