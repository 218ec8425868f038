#pragma once
// The release manifest, one JSON object served at each update endpoint:
//   {"version": "2.1.6", "notes": "…", "pub_date": "2026-12-01T08:00:00Z",
//    "platforms": {"linux-x86_64": {"url": "https://…", "signature": "<Base64 of the .minisig>"},
//                  "windows-x86_64": {…}}}
// `version`, `platforms` and this platform's entry are required; `notes` and `pub_date` are not.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "result.hpp"
#include "updater/version.hpp"

namespace updater {

struct Package {
  std::string url;
  std::string signature;
};

struct Manifest {
  std::string version_text;
  Version version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  /** Absent when the manifest offers nothing for this platform. */
  std::optional<Package> package;
  nlohmann::json raw;
};

/** Refuses anything that is not a usable manifest with a French text. */
Result<Manifest> parse_manifest(std::string_view text, std::string_view platform);

} // namespace updater
