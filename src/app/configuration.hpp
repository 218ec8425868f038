#pragma once
// The application configuration compiled into the executable (config/quorel.json). Nothing in it
// changes at run time, and no user setting overrides it.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct WindowConfig {
  std::string label;
  std::string url;
  std::string title;
  double width = 800, height = 600;
  double min_width = 0, min_height = 0; // 0: no minimum
  bool center = false;
};

struct DevAddress {
  std::string scheme, host;
  int port = 0;
  std::string path;
};

struct Configuration {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
  nlohmann::json security;
  DevAddress dev_url;
  std::string frontend_dist;
  std::vector<std::string> bundle_icons;
  /** One entry per configured plug-in, keyed by the plug-in's name ("updater"). */
  nlohmann::json plugins;
};

/** Builds the record from the configuration document. Throws std::runtime_error when a setting is
 *  missing or of the wrong kind: the document is a constant of the build, so this is a build fault.
 */
Configuration parse_configuration(std::string_view document);

/** Reads "http://host:port/path"; throws std::runtime_error on anything else. */
DevAddress parse_dev_address(std::string_view text);

} // namespace app
