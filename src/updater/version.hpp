#pragma once
// Semantic versions as release manifests write them: MAJOR.MINOR.PATCH, an optional pre-release
// after "-" and optional build metadata after "+" (ignored when comparing).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace updater {

struct Version {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> prerelease;
};

/** Nothing when `text` is not a semantic version (leading zeros, missing parts, stray signs). */
std::optional<Version> parse_version(std::string_view text);

/** Negative, zero or positive as `a` precedes, equals or follows `b`. */
int compare_versions(const Version &a, const Version &b);

} // namespace updater
