/*
 * Turns the text of a release manifest into a Manifest, or into a Failure whose French text
 * reflects the first check that failed. parse_manifest checks the top level, then the entry of the
 * one platform asked for; entries of other platforms go unchecked and survive only in raw. A
 * platform without an entry is no error and leaves package empty, whereas an incomplete entry
 * refuses the whole manifest.
 */
#include "updater/manifest.hpp"

namespace updater {
namespace {

constexpr const char *kUnreadable = "Manifeste de mise à jour illisible";

Failure unreadable(std::string_view detail) {
  return Failure{std::string(kUnreadable) + " : " + std::string(detail)};
}

// A value of another type counts as absent, so "version": 2 ends in the refusal "version absente".
std::optional<std::string> optional_text(const nlohmann::json &object, const char *key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string())
    return std::nullopt;
  return it->get<std::string>();
}

} // namespace

Result<Manifest> parse_manifest(std::string_view text, std::string_view platform) {
  auto raw = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (raw.is_discarded())
    return Failure{kUnreadable};
  if (!raw.is_object())
    return unreadable("un objet JSON est attendu");
  auto version_text = optional_text(raw, "version");
  if (!version_text)
    return unreadable("version absente");
  auto version = parse_version(*version_text);
  if (!version)
    return unreadable("version « " + *version_text + " » non reconnue");
  auto platforms = raw.find("platforms");
  if (platforms == raw.end() || !platforms->is_object())
    return unreadable("plateformes absentes");

  // raw is copied, not moved, because platforms still points into it below.
  Manifest manifest{
      *version_text, *version, optional_text(raw, "notes"), optional_text(raw, "pub_date"),
      std::nullopt,  raw};
  if (auto entry = platforms->find(std::string(platform)); entry != platforms->end()) {
    if (!entry->is_object())
      return unreadable("paquet " + std::string(platform) + " mal formé");
    auto url = optional_text(*entry, "url");
    auto signature = optional_text(*entry, "signature");
    if (!url || url->rfind("https://", 0) != 0)
      return unreadable("adresse https du paquet " + std::string(platform) + " absente");
    if (!signature || signature->empty())
      return unreadable("signature du paquet " + std::string(platform) + " absente");
    manifest.package = Package{*url, *signature};
  }
  return manifest;
}

} // namespace updater
