/*
 * Turns the grant document into a lookup table from full command names to the windows and page
 * context that may call them. Parsing first fills the manifests, then Resolver expands each
 * granted permission, following default sets through other namespaces, into command names. These
 * become the keys that AccessAuthority::allows searches, so a query costs a map lookup and a
 * pattern test, with no permission left to expand.
 */
#include "app/grant.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace app {
namespace {

std::string hyphenated(std::string text) {
  std::replace(text.begin(), text.end(), '_', '-');
  return text;
}

bool matches(std::string_view pattern, std::string_view label) {
  // Patterns are plain labels or "*" for every window; nothing else is declared.
  return pattern == "*" || pattern == label;
}

// Expands permissions depth first against manifests it only refers to, so it must finish before
// they are moved away. The visiting set holds the namespaces whose default set is being expanded
// at that moment.
struct Resolver {
  const std::map<std::string, PermissionManifest> &manifests;
  std::set<std::string> visiting;

  const PermissionManifest &manifest(const std::string &ns) const {
    const auto found = manifests.find(ns);
    if (found == manifests.end())
      throw std::runtime_error("grant: unknown permission namespace \"" + ns + "\"");
    return found->second;
  }

  // `reference` is "namespace:identifier"; the identifier is "default" or "allow-…".
  void resolve(const std::string &reference, std::vector<std::string> &out) {
    // The last colon separates the two parts because a namespace may contain one itself:
    // "core:window:allow-close" gives "core:window" and "allow-close".
    const auto colon = reference.rfind(':');
    if (colon == std::string::npos)
      throw std::runtime_error("grant: permission \"" + reference + "\" names no namespace");
    resolve_in(reference.substr(0, colon), reference.substr(colon + 1), out);
  }

  void resolve_in(const std::string &ns, const std::string &identifier,
                  std::vector<std::string> &out) {
    const auto &found = manifest(ns);
    if (identifier == found.default_set_identifier) {
      // A namespace already in the set means its default set has led back to itself, directly or
      // through others. Throwing here stops what would be endless recursion.
      if (!visiting.insert(ns).second)
        throw std::runtime_error("grant: default set of \"" + ns + "\" includes itself");
      for (const auto &entry : found.default_set) {
        if (entry.find(':') != std::string::npos)
          resolve(entry, out);
        else
          resolve_in(ns, entry, out);
      }
      // Only the current path counts as a cycle. Once the namespace is removed, a second branch
      // may include the same default set; the repeated names are merged in build_access_authority.
      visiting.erase(ns);
      return;
    }
    // Compares in the hyphenated form but outputs the original name: "allow-start-dragging" finds
    // the command "start_dragging". A "deny-" identifier matches nothing here and ends in the
    // error below.
    for (const auto &command : found.commands)
      if (identifier == "allow-" + hyphenated(command)) {
        out.push_back(command_name(ns, command));
        return;
      }
    throw std::runtime_error("grant: \"" + ns + "\" has no permission \"" + identifier + "\"");
  }
};

std::vector<std::string> strings(const nlohmann::json &list) {
  return list.get<std::vector<std::string>>();
}

} // namespace

std::vector<std::string> PermissionManifest::permissions() const {
  std::vector<std::string> out;
  for (const auto &command : commands) {
    out.push_back("allow-" + hyphenated(command));
    out.push_back("deny-" + hyphenated(command));
  }
  return out;
}

std::string command_name(std::string_view ns, std::string_view command) {
  // Drops the five characters of "core:", so "core:window" with "close" becomes
  // "plugin:window|close".
  if (ns.starts_with("core:"))
    ns.remove_prefix(5);
  return "plugin:" + std::string(ns) + "|" + std::string(command);
}

AccessAuthority::AccessAuthority(std::map<std::string, PermissionManifest> manifests,
                                 std::map<std::string, std::vector<GrantedCommand>> allowed)
    : manifests_(std::move(manifests)), allowed_(std::move(allowed)) {}

bool AccessAuthority::allows(std::string_view command, std::string_view window_label,
                             PageContext context) const {
  // The maps compare std::string keys, hence the conversion from the view. A command that was not
  // granted has no entry and is refused.
  const auto found = allowed_.find(std::string(command));
  if (found == allowed_.end() || denied_.contains(std::string(command)))
    return false;
  return std::any_of(found->second.begin(), found->second.end(), [&](const GrantedCommand &grant) {
    return grant.context == context &&
           std::any_of(grant.window_patterns.begin(), grant.window_patterns.end(),
                       [&](const std::string &pattern) { return matches(pattern, window_label); });
  });
}

AccessAuthority build_access_authority(std::string_view document) {
  const auto root = nlohmann::json::parse(document);
  std::map<std::string, PermissionManifest> manifests;
  for (const auto &[ns, entry] : root.at("manifests").items()) {
    PermissionManifest manifest;
    manifest.default_set = strings(entry.at("default"));
    manifest.commands = strings(entry.at("commands"));
    manifests.emplace(ns, std::move(manifest));
  }

  const auto &grant = root.at("grant");
  GrantedCommand granted;
  // One context and one list of windows are shared by every permission of the grant, so a grant is
  // either local or remote, not both.
  granted.context = grant.at("local").get<bool>() ? PageContext::local : PageContext::remote;
  granted.window_patterns = strings(grant.at("windows"));
  // An empty list would match no window and silently refuse every command, so it is rejected at
  // start-up.
  if (granted.window_patterns.empty())
    throw std::runtime_error("grant: no window pattern");

  Resolver resolver{manifests, {}};
  std::vector<std::string> names;
  for (const auto &permission : strings(grant.at("permissions")))
    resolver.resolve(permission, names);

  std::map<std::string, std::vector<GrantedCommand>> allowed;
  for (const auto &name : names) {
    auto &grants = allowed[name];
    // A command reached through two permissions still carries one grant.
    if (grants.empty())
      grants.push_back(granted);
  }
  return AccessAuthority(std::move(manifests), std::move(allowed));
}

} // namespace app
