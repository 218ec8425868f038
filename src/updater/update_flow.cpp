/*
 * Turns the configuration entry into settings, looks for a newer release, then fetches and
 * installs its package. The settings from read_settings serve both later steps, and a manifest
 * found by find_update carries the version and package that download_and_install takes. Within
 * that last step the order matters: key, signature and trusted comment are checked first, the
 * package is then streamed into the verifier and a staged file together, and install() runs only
 * once the verifier accepts.
 */
#include "updater/update_flow.hpp"

#include "updater/minisign.hpp"

namespace updater {
namespace {

constexpr std::size_t kMaxManifestBytes = 1 << 20;
constexpr std::uint64_t kMaxPackageBytes = std::uint64_t{1} << 30;
// Fewer, larger progress events: the page redraws on each one.
constexpr std::uint64_t kProgressStep = 64 * 1024;

constexpr const char *kBadSettings = "Configuration des mises à jour invalide";
constexpr std::string_view kProduct = "TIVORO Quorel ";

// An older release, or the other system's package, offered under this manifest's version is
// signed as validly as the right one: only the trusted comment tells them apart.
std::optional<std::string> check_purpose(std::string_view comment, std::string_view version,
                                         std::string_view platform) {
  // Neither the version nor the platform may be empty.
  const auto space = comment.rfind(' ');
  // The last space parts version from platform. In "TIVORO Quorel 2.1.6 linux-x86_64" the prefix
  // takes 14 characters and the last space is at index 19, so the version is the 5 characters from
  // 14 and the platform starts at 20.
  if (!comment.starts_with(kProduct) || space <= kProduct.size() || space + 1 == comment.size())
    return "Paquet de mise à jour refusé : sa signature ne dit pas pour quelle version et quelle "
           "plateforme il est fait ; installation annulée";
  const auto signed_version = comment.substr(kProduct.size(), space - kProduct.size());
  const auto signed_platform = comment.substr(space + 1);
  // Tested before the version, so a comment wrong on both counts is reported as the wrong
  // platform.
  if (signed_platform != platform)
    return "Paquet de mise à jour refusé : il est signé pour " + std::string(signed_platform) +
           ", non pour " + std::string(platform) + " ; installation annulée";
  if (signed_version != version)
    return "Paquet de mise à jour refusé : il est signé pour la version " +
           std::string(signed_version) + ", non pour la version " + std::string(version) +
           " annoncée ; installation annulée";
  return std::nullopt;
}

} // namespace

Result<UpdaterSettings> read_settings(const nlohmann::json &entry) {
  if (!entry.is_object())
    return Failure{kBadSettings};
  UpdaterSettings settings;
  auto endpoints = entry.find("endpoints");
  if (endpoints == entry.end() || !endpoints->is_array() || endpoints->empty())
    return Failure{kBadSettings};
  for (const auto &endpoint : *endpoints) {
    // rfind with position 0 can match only at the start, which makes this a case-sensitive prefix
    // test. One bad address refuses the whole configuration.
    if (!endpoint.is_string() || endpoint.get<std::string>().rfind("https://", 0) != 0)
      return Failure{kBadSettings};
    settings.endpoints.push_back(endpoint.get<std::string>());
  }
  auto pubkey = entry.find("pubkey");
  if (pubkey == entry.end() || !pubkey->is_string())
    return Failure{kBadSettings};
  settings.pubkey = pubkey->get<std::string>();
  // A missing installMode keeps the default "passive", while a present one must be a string from
  // the list below.
  if (auto windows = entry.find("windows"); windows != entry.end() && windows->is_object()) {
    auto mode = windows->find("installMode");
    if (mode != windows->end()) {
      if (!mode->is_string())
        return Failure{kBadSettings};
      auto text = mode->get<std::string>();
      if (text != "passive" && text != "basicUi" && text != "quiet")
        return Failure{kBadSettings};
      settings.install_mode = text;
    }
  }
  return settings;
}

Result<std::optional<Manifest>> find_update(const UpdaterSettings &settings,
                                            const Version &current) {
  // Holds the latest manifest problem. An endpoint that gives no text leaves it alone, so an
  // earlier, more telling error survives.
  std::optional<std::string> unusable;
  for (const auto &endpoint : settings.endpoints) {
    auto text = fetch_text(endpoint, settings.transfer, kMaxManifestBytes);
    if (!text.ok())
      continue;
    auto manifest = parse_manifest(text.value(), current_platform());
    if (!manifest.ok()) {
      unusable = manifest.error();
      continue;
    }
    // The first readable manifest that is not newer ends the search, without asking later
    // endpoints. Testing this before the package means an up-to-date program gets no error when
    // the manifest lacks its platform.
    if (compare_versions(manifest.value().version, current) <= 0)
      return std::optional<Manifest>();
    if (!manifest.value().package) {
      unusable = "Manifeste de mise à jour illisible : aucun paquet pour " +
                 std::string(current_platform());
      continue;
    }
    return std::optional<Manifest>(std::move(manifest.value()));
  }
  // A server that answered with nonsense says more than one that did not answer.
  return Failure{unusable.value_or("Serveur de mises à jour injoignable")};
}

Result<AfterInstall> download_and_install(const UpdaterSettings &settings, std::string_view version,
                                          const Package &package,
                                          const std::filesystem::path &running,
                                          const EventSink &events) {
  auto key = parse_public_key(settings.pubkey);
  if (!key.ok())
    return Failure{key.error()};
  auto signature = parse_signature(package.signature);
  if (!signature.ok())
    return Failure{signature.error()};
  // A package signed by another key is refused before a byte of it is fetched.
  if (signature.value().key_id != key.value().key_id)
    return Failure{"Signature de la mise à jour invalide : installation annulée"};
  auto comment = trusted_comment(key.value(), signature.value());
  if (!comment.ok())
    return Failure{comment.error()};
  if (auto refusal = check_purpose(comment.value(), version, current_platform()))
    return Failure{*refusal};
  // Staging comes before the transfer, so a folder that cannot be written is reported without
  // downloading anything.
  auto staged = stage_package(running, package.url, settings.install_mode);
  if (!staged.ok())
    return Failure{staged.error()};
  StagedPackage &target = *staged.value();
  Verifier verifier(key.value(), signature.value());

  std::uint64_t unreported = 0;
  // Sends the bytes gathered since the last event. With chunks of 16 KiB, the fourth reaches
  // 65,536 and triggers one event; a zero count sends nothing.
  auto report = [&] {
    if (unreported == 0)
      return;
    events({{"event", "Progress"}, {"data", {{"chunkLength", unreported}}}});
    unreported = 0;
  };
  DownloadSink sink;
  sink.started = [&](std::optional<std::uint64_t> length) {
    nlohmann::json data = nlohmann::json::object();
    if (length)
      data["contentLength"] = *length;
    events({{"event", "Started"}, {"data", data}});
  };
  sink.chunk = [&](std::span<const unsigned char> chunk) -> std::optional<std::string> {
    // The verifier and the staged file must receive the same bytes in the same order, or the
    // signature would vouch for something other than what is installed.
    verifier.update(chunk);
    if (auto refusal = target.write(chunk))
      return refusal;
    unreported += chunk.size();
    if (unreported >= kProgressStep)
      report();
    return std::nullopt;
  };
  auto received = download(package.url, settings.transfer, kMaxPackageBytes, sink);
  if (!received.ok())
    return Failure{received.error()};
  // Flushes the remainder below one step, so the Progress lengths add up to the bytes received.
  // Finished marks the end of the transfer only: verification can still fail after it.
  report();
  events({{"event", "Finished"}});

  auto verified = verifier.finish();
  if (!verified.ok())
    return Failure{verified.error()};
  // Verified: from here on the package may replace the program.
  return target.install();
}

} // namespace updater
