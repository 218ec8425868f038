#pragma once
// The two steps behind the update plug-in, without the plug-in machinery: finding a newer release
// through the configured endpoints, and downloading, verifying and installing its package.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "result.hpp"
#include "updater/manifest.hpp"
#include "updater/system.hpp"
#include "updater/transfer.hpp"
#include "updater/version.hpp"

namespace updater {

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string pubkey;
  std::string install_mode = "passive";
  TransferOptions transfer;
};

/** The configuration's `updater` entry: `endpoints` (https addresses), `pubkey`, and
 *  `windows.installMode`. */
Result<UpdaterSettings> read_settings(const nlohmann::json &entry);

/** Asks each endpoint in order until one serves a usable manifest. Nothing when that manifest
 *  offers no release newer than `current`. */
Result<std::optional<Manifest>> find_update(const UpdaterSettings &settings,
                                            const Version &current);

/** Receives "Started", "Progress" and "Finished", in order. */
using EventSink = std::function<void(nlohmann::json event)>;

/** Streams the package of release `version` beside `running`, verifies its signature against the
 *  configured key and only then installs it. The signature's trusted comment says what the
 *  package is for, "TIVORO Quorel " + version + " " + platform key (as in
 *  "TIVORO Quorel 2.1.6 linux-x86_64"): any other comment is refused before the download. On
 *  any refusal nothing has been run or replaced. */
Result<AfterInstall> download_and_install(const UpdaterSettings &settings, std::string_view version,
                                          const Package &package,
                                          const std::filesystem::path &running,
                                          const EventSink &events);

} // namespace updater
