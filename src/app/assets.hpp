#pragma once
// The embedded front end: the files of dist/, Brotli-compressed at build time and keyed by absolute
// path. Nothing is ever read from disk at run time; the window shell serves every request from
// here.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct EmbeddedAsset {
  std::string_view path; // "/index.html", "/assets/index-XXXXXXXX.js", …
  std::span<const std::uint8_t> compressed;
  std::size_t size; // uncompressed
};

struct AssetTable {
  std::vector<EmbeddedAsset> assets;
  /** "'sha256-" + Base64 of the digest + "'", one per script, in the order of the scripts' names.
   */
  std::vector<std::string> script_hashes;
  /** Further hashes per page; empty: no content-security policy is applied. */
  std::map<std::string, std::vector<std::string>> page_script_hashes;
};

/** The table generated from dist/ when the executable was built. */
AssetTable embedded_asset_table();

/** The asset answering a request path: a trailing "/" is dropped and the empty path reads as
 *  "index.html"; then the path, the path + ".html", the path + "/index.html", and last
 *  "index.html". Null only when the table has no "/index.html" either. */
const EmbeddedAsset *find_asset(const AssetTable &table, std::string_view request_path);

/** The asset's bytes, or nothing when the stored stream is damaged. */
std::optional<std::string> decompress(const EmbeddedAsset &asset);

/** The media type sent with a path, from its extension; text types carry "charset=utf-8". */
std::string_view mime_type(std::string_view path);

} // namespace app
