#pragma once
// The application context: what start-up builds once, on a thread of its own, and hands whole to
// the window shell.
#include <optional>
#include <string>
#include <vector>

#include "app/assets.hpp"
#include "app/configuration.hpp"
#include "app/embedded.hpp"
#include "app/grant.hpp"

namespace app {

struct SemanticVersion {
  unsigned major = 0, minor = 0, patch = 0;
  friend bool operator==(const SemanticVersion &, const SemanticVersion &) = default;
};

/** Reads "MAJOR.MINOR.PATCH" (no pre-release or build part); throws std::runtime_error otherwise.
 */
SemanticVersion parse_semantic_version(std::string_view text);

struct PackageInformation {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string package_name;
};

struct ApplicationContext {
  Configuration config;
  AssetTable assets;
  /** The window icon images; none when they could not be loaded. */
  std::optional<std::vector<embedded::IconImage>> default_window_icon;
  PackageInformation package;
  AccessAuthority authority;
};

/** Builds the context from the embedded configuration and grant; the table is moved in. Throws
 *  when a constant of the build is refused, which start-up reports as a failed creation. */
ApplicationContext build_application_context(AssetTable assets);

/** The body of the context thread: only calls build_application_context. */
ApplicationContext context_thread_body(AssetTable assets);

} // namespace app
