#pragma once
// Where a call of the page goes: "plugin:" names are tested against the grant, then handed to the
// plug-in of that name; every other name goes to the command handler. Pure C++, so it is tested
// without a window.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "plugin.hpp"
#include "shell/shell.hpp"

namespace shell {

struct PluginTarget {
  std::string plugin;  // "updater"
  std::string command; // "check"
};

/** "plugin:updater|check" → {"updater", "check"}; nothing for other names. */
std::optional<PluginTarget> plugin_target(std::string_view name);

/** The texts the page receives, as JSON: {"ok": value} or {"err": text}. */
std::string ok_envelope(const nlohmann::json &value);
std::string ok_envelope(const nlohmann::ordered_json &value);
std::string err_envelope(const nlohmann::json &error);

class Router {
public:
  Router(Grant grant, std::vector<std::unique_ptr<plugin::Plugin>> &plugins,
         CommandHandler handler);

  /** Handles one call of a local page of the window; `respond` receives the envelope, perhaps
   *  later and from another thread (plug-ins answer from their workers). */
  void handle(std::string_view name, const nlohmann::json &args,
              std::function<void(std::string envelope)> respond) const;

private:
  Grant grant_;
  std::vector<std::unique_ptr<plugin::Plugin>> &plugins_;
  CommandHandler handler_;
};

} // namespace shell
