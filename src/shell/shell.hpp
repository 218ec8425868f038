#pragma once
// The window shell as start-up sees it. Nothing here touches the toolkit: one implementation per
// system web view (gtk_shell.cpp for WebKitGTK) provides run().
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "gateway/gateway.hpp"
#include "plugin.hpp"

namespace shell {

/** Answers the application's own commands; no value when the name is not one of them. */
using CommandHandler =
    std::function<std::optional<gateway::Reply>(std::string_view name, const nlohmann::json &args)>;

/** Whether the window's own page may call this "plugin:" command. */
using Grant = std::function<bool(std::string_view command)>;

/** One file of the page, as the web view receives it. */
struct Asset {
  std::string bytes;
  std::string mime_type;
};
/** The file answering a request path of the page; nothing when there is none. */
using AssetLookup = std::function<std::optional<Asset>(std::string_view path)>;

struct WindowSettings {
  std::string title;
  /** The page first loaded, relative to the origin ("index.html"). */
  std::string page;
  double width = 800, height = 600;
  double min_width = 0, min_height = 0; // 0: no minimum
  bool center = false;
};

/** Everything the shell needs to know of the application. */
struct Settings {
  /** Shown to a WebDriver client as the application's name and version. */
  std::string product_name;
  unsigned version_major = 0, version_minor = 0, version_patch = 0;
  /** Names the web view's data and cache folders: stored registers are found by it. */
  std::string identifier;
  /** The scheme of the page's origin, scheme + "://localhost"; never changes between releases,
   *  since local storage and IndexedDB are keyed by the origin. */
  std::string scheme;
  WindowSettings window;
  /** The window icons, as PNG files; none when empty. */
  std::vector<std::span<const std::uint8_t>> icons;
  Grant grant;
  AssetLookup asset;
  /** One entry per configured plug-in, keyed by the plug-in's name ("updater"). */
  nlohmann::json plugin_config;
  /** WebDriver may drive the window (WebKitWebDriver's sessions). */
  bool automation = false;
};

/** The application under assembly: the shell's defaults, its plug-ins and the command handler. */
class ApplicationBuilder {
public:
  ApplicationBuilder &add_plugin(std::unique_ptr<plugin::Plugin> plugin) {
    plugins_.push_back(std::move(plugin));
    return *this;
  }
  ApplicationBuilder &command_handler(CommandHandler handler) {
    handler_ = std::move(handler);
    return *this;
  }
  std::vector<std::unique_ptr<plugin::Plugin>> &plugins() { return plugins_; }
  const CommandHandler &handler() const { return handler_; }

private:
  std::vector<std::unique_ptr<plugin::Plugin>> plugins_;
  CommandHandler handler_;
};

/** Builds the application, creates its window and runs the event loop on the calling thread
 *  until the window closes. Returns the description of the error when the application cannot be
 *  built. Ends the process itself with 101 when the window cannot be created, and with 0 when
 *  another instance already runs on the same data (after bringing its window forward). */
std::optional<std::string> run(ApplicationBuilder builder, Settings settings);

} // namespace shell
