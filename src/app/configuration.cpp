/*
 * Turns the JSON configuration document into a Configuration record. parse_configuration walks the
 * sections in turn, using member for required settings, text for required strings and
 * parse_dev_address for the development URL. A failure leaves as an exception, so no half-filled
 * record is returned.
 */
#include "app/configuration.hpp"

#include <charconv>
#include <stdexcept>

namespace app {
namespace {

// Returns a reference into the given object, valid only as long as that object lives. Testing
// is_object first gives a non-object the same message as a missing key.
const nlohmann::json &member(const nlohmann::json &object, const char *key) {
  if (!object.is_object() || !object.contains(key))
    throw std::runtime_error(std::string("configuration: missing setting \"") + key + "\"");
  return object.at(key);
}

std::string text(const nlohmann::json &object, const char *key) {
  const auto &value = member(object, key);
  if (!value.is_string())
    throw std::runtime_error(std::string("configuration: \"") + key + "\" must be a text");
  return value.get<std::string>();
}

double number_or(const nlohmann::json &object, const char *key, double fallback) {
  // Only an absent key takes the fallback; one that is present but not a number, even null, is an
  // error.
  if (!object.contains(key))
    return fallback;
  const auto &value = object.at(key);
  if (!value.is_number())
    throw std::runtime_error(std::string("configuration: \"") + key + "\" must be a number");
  return value.get<double>();
}

WindowConfig parse_window(const nlohmann::json &entry) {
  WindowConfig window;
  window.label = text(entry, "label");
  window.url = text(entry, "url");
  window.title = text(entry, "title");
  window.width = number_or(entry, "width", window.width);
  window.height = number_or(entry, "height", window.height);
  window.min_width = number_or(entry, "minWidth", 0);
  window.min_height = number_or(entry, "minHeight", 0);
  window.center = entry.value("center", false);
  return window;
}

} // namespace

DevAddress parse_dev_address(std::string_view text) {
  const auto refuse = [&] {
    return std::runtime_error("configuration: bad development address \"" + std::string(text) +
                              "\"");
  };
  constexpr std::string_view prefix = "http://";
  if (!text.starts_with(prefix))
    throw refuse();
  auto rest = text.substr(prefix.size());
  const auto slash = rest.find('/');
  const auto authority = rest.substr(0, slash);
  // Port 80 stands when the address has no colon; otherwise from_chars overwrites it.
  DevAddress address{"http", "", 80,
                     slash == std::string_view::npos ? "/" : std::string(rest.substr(slash))};
  const auto colon = authority.rfind(':');
  address.host = std::string(authority.substr(0, colon));
  if (colon != std::string_view::npos) {
    const auto digits = authority.substr(colon + 1);
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), address.port);
    // from_chars stops at the first non-digit, so "14x" parses as 14 and is caught only by the end
    // check. 99999 fits an int and needs the range check.
    if (error != std::errc() || end != digits.data() + digits.size() || address.port <= 0 ||
        address.port > 65535)
      throw refuse();
  }
  if (address.host.empty())
    throw refuse();
  return address;
}

Configuration parse_configuration(std::string_view document) {
  const auto root = nlohmann::json::parse(document);
  Configuration config;
  config.product_name = text(root, "productName");
  config.version = text(root, "version");
  config.identifier = text(root, "identifier");
  const auto &application = member(root, "app");
  for (const auto &entry : member(application, "windows"))
    config.windows.push_back(parse_window(entry));
  // An empty "windows" array passes member, so it is refused here; a returned record has at least
  // one window.
  if (config.windows.empty())
    throw std::runtime_error("configuration: no window");
  config.security = member(application, "security");
  const auto &build = member(root, "build");
  config.dev_url = parse_dev_address(text(build, "devUrl"));
  config.frontend_dist = text(build, "frontendDist");
  for (const auto &icon : member(member(root, "bundle"), "icon"))
    config.bundle_icons.push_back(icon.get<std::string>());
  config.plugins = member(root, "plugins");
  return config;
}

} // namespace app
