/*
 * Reads semantic version texts and puts them in order. parse_version refuses malformed text and
 * fills a Version, which compare_versions then ranks by its three numbers and its pre-release
 * identifiers. The comparison relies on the parser having refused leading zeros. Build metadata
 * after "+" is checked but dropped, so 1.0.0+a and 1.0.0+b compare equal.
 */
#include "updater/version.hpp"

#include <algorithm>
#include <charconv>

namespace updater {
namespace {

bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Accepts "0" but not "01", and refuses a number too large for 64 bits, such as
// 18446744073709551616, instead of wrapping it.
std::optional<std::uint64_t> numeric_part(std::string_view s) {
  if (!is_digits(s) || (s.size() > 1 && s.front() == '0'))
    return std::nullopt;
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size())
    return std::nullopt;
  return value;
}

// Keeps empty parts, so "1..2" gives "1", "" and "2", and the callers' checks can refuse the empty
// one.
std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    auto at = s.find(separator);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos)
      return parts;
    s.remove_prefix(at + 1);
  }
}

bool is_identifier(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

int compare_identifiers(std::string_view a, std::string_view b) {
  bool a_numeric = is_digits(a), b_numeric = is_digits(b);
  if (a_numeric && b_numeric) {
    // Without leading zeros, more digits mean a larger number: "9" precedes "10". Comparing as
    // text avoids overflow at any length.
    if (a.size() != b.size())
      return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
  }
  // Numeric identifiers always come before alphanumeric ones.
  if (a_numeric != b_numeric)
    return a_numeric ? -1 : 1;
  return a.compare(b);
}

} // namespace

std::optional<Version> parse_version(std::string_view text) {
  // Cut before looking for a dash, because metadata may contain one: "1.0.0+a-b" is not a
  // pre-release.
  if (auto plus = text.find('+'); plus != std::string_view::npos) {
    for (auto part : split(text.substr(plus + 1), '.'))
      if (!is_identifier(part))
        return std::nullopt;
    text = text.substr(0, plus);
  }
  std::string_view core = text, pre;
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    core = text.substr(0, dash);
    pre = text.substr(dash + 1);
    if (pre.empty())
      return std::nullopt;
  }
  auto numbers = split(core, '.');
  if (numbers.size() != 3)
    return std::nullopt;
  Version version;
  std::uint64_t *fields[] = {&version.major, &version.minor, &version.patch};
  for (std::size_t i = 0; i < 3; ++i) {
    auto value = numeric_part(numbers[i]);
    if (!value)
      return std::nullopt;
    *fields[i] = *value;
  }
  if (!pre.empty()) {
    for (auto part : split(pre, '.')) {
      // Only all-digit identifiers are barred from a leading zero: "01" is refused, "0a" accepted.
      if (!is_identifier(part) || (is_digits(part) && part.size() > 1 && part.front() == '0'))
        return std::nullopt;
      version.prerelease.emplace_back(part);
    }
  }
  return version;
}

int compare_versions(const Version &a, const Version &b) {
  if (a.major != b.major)
    return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor)
    return a.minor < b.minor ? -1 : 1;
  if (a.patch != b.patch)
    return a.patch < b.patch ? -1 : 1;
  // A release follows every pre-release of the same numbers.
  if (a.prerelease.empty() || b.prerelease.empty())
    return a.prerelease.empty() == b.prerelease.empty() ? 0 : (a.prerelease.empty() ? 1 : -1);
  // The first differing identifier decides. If the shared ones are equal, the shorter list comes
  // first: 1.0.0-alpha precedes 1.0.0-alpha.1.
  auto count = std::min(a.prerelease.size(), b.prerelease.size());
  for (std::size_t i = 0; i < count; ++i)
    if (int order = compare_identifiers(a.prerelease[i], b.prerelease[i]))
      return order < 0 ? -1 : 1;
  if (a.prerelease.size() == b.prerelease.size())
    return 0;
  return a.prerelease.size() < b.prerelease.size() ? -1 : 1;
}

} // namespace updater
