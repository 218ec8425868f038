/*
 * Builds, in one pass, the data the window shell starts from: the embedded configuration, the
 * asset table, the window icons, the package details and the resolved access grant. The
 * configuration comes first because the test overrides change it and the package version is read
 * from it. Missing icons only produce a warning, while a malformed version, configuration or grant
 * throws, so the caller receives a complete context or none.
 */
#include "app/context.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace app {
namespace {

// Accepts plain decimal digits only. An empty part, a sign, trailing text such as "1x" or a value
// too large for unsigned is refused, and the error quotes the whole version rather than the part.
unsigned version_part(std::string_view part, std::string_view whole) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // A leading zero is refused as semantic versioning requires ("01" is not a number there).
  if (part.empty() || error != std::errc() || end != part.data() + part.size() ||
      (part.size() > 1 && part.front() == '0'))
    throw std::runtime_error("bad semantic version \"" + std::string(whole) + "\"");
  return value;
}

// The test executable may take its update settings from the environment, so that its tests can
// point it at servers they start on the loopback address.
void apply_test_overrides(Configuration &config) {
  // Leaves before any environment variable is read, so the release executable behaves the same
  // whatever its environment holds.
  if (!embedded::is_test_build())
    return;
  if (std::getenv("QUOREL_TEST_CONTEXT_FAILURE"))
    throw std::runtime_error("context failure requested by QUOREL_TEST_CONTEXT_FAILURE");
  // Replaces the whole "updater" entry instead of merging into it. Malformed JSON throws here and
  // so fails the context build.
  if (const char *updater = std::getenv("QUOREL_TEST_UPDATER"))
    config.plugins["updater"] = nlohmann::json::parse(updater);
}

std::optional<std::vector<embedded::IconImage>> load_window_icons() {
  auto icons = embedded::window_icons();
  // An empty list becomes no value, which shell_settings takes as no icons to pass on; start-up
  // goes on.
  if (icons.empty()) {
    std::fprintf(stderr, "avertissement : pas d'icône de fenêtre intégrée\n");
    return std::nullopt;
  }
  return icons;
}

} // namespace

SemanticVersion parse_semantic_version(std::string_view text) {
  const auto first = text.find('.');
  // A missing first dot is passed along as npos, since npos + 1 would wrap to 0 and search from
  // the start.
  const auto second = first == std::string_view::npos ? first : text.find('.', first + 1);
  if (second == std::string_view::npos)
    throw std::runtime_error("bad semantic version \"" + std::string(text) + "\"");
  return {version_part(text.substr(0, first), text),
          version_part(text.substr(first + 1, second - first - 1), text),
          version_part(text.substr(second + 1), text)};
}

ApplicationContext build_application_context(AssetTable assets) {
  ApplicationContext context;
  context.config = parse_configuration(embedded::configuration_document());
  apply_test_overrides(context.config);
  context.assets = std::move(assets);
  context.default_window_icon = load_window_icons();
  context.package = {"TIVORO Quorel", parse_semantic_version(context.config.version),
                     "TIVORO ZEMAL", "TIVORO Quorel Desktop", "tivoro-quorel"};
  context.authority = build_access_authority(embedded::grant_document());
  return context;
}

ApplicationContext context_thread_body(AssetTable assets) {
  return build_application_context(std::move(assets));
}

} // namespace app
