#pragma once
// The permission grant: which "plugin:" commands the page of a window may call. The vocabulary
// (one manifest per namespace, each with a default set) and the grant are data compiled in from
// config/grant.json; the grant is resolved once, when the context is built, and never changes.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct PermissionManifest {
  std::string default_set_identifier = "default";
  std::vector<std::string> default_set; // "allow-…" of this namespace, or "namespace:identifier"
  std::vector<std::string> commands;    // their names, with underscores
  /** "allow-" + command with hyphens for underscores, and the same with "deny-". */
  std::vector<std::string> permissions() const;
};

enum class PageContext { local, remote };

struct GrantedCommand {
  PageContext context = PageContext::local;
  std::vector<std::string> window_patterns;
};

class AccessAuthority {
public:
  AccessAuthority() = default;
  AccessAuthority(std::map<std::string, PermissionManifest> manifests,
                  std::map<std::string, std::vector<GrantedCommand>> allowed);

  /** True when `command` ("plugin:updater|check") may be called by a page of `window_label`. */
  bool allows(std::string_view command, std::string_view window_label, PageContext context) const;

  const std::map<std::string, PermissionManifest> &manifests() const { return manifests_; }
  const std::map<std::string, std::vector<GrantedCommand>> &allowed() const { return allowed_; }
  /** The application's own commands are never tested against the grant. */
  bool checks_application_commands() const { return false; }

private:
  std::map<std::string, PermissionManifest> manifests_;
  std::map<std::string, std::vector<GrantedCommand>> allowed_, denied_;
};

/** Reads the manifests and the grant from the document and resolves the grant into the allowed
 *  command names. Throws std::runtime_error when a permission names nothing known. */
AccessAuthority build_access_authority(std::string_view document);

/** The command name a permission of a namespace allows: "plugin:" + namespace without "core:" +
 *  "|" + command. */
std::string command_name(std::string_view ns, std::string_view command);

} // namespace app
