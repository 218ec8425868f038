/*
 * Turns a request path into an embedded asset, unpacks its bytes and picks a media type.
 * find_asset returns a pointer into the table's vector, so the table must outlive it and the
 * vector must stay unchanged meanwhile; decompress then builds an owned copy. No mutable state is
 * kept between calls.
 */
#include "app/assets.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include <brotli/decode.h>

namespace app {
namespace {

const EmbeddedAsset *lookup(const AssetTable &table, std::string_view key) {
  for (const auto &asset : table.assets)
    if (asset.path == key)
      return &asset;
  return nullptr;
}

std::string_view extension(std::string_view path) {
  // A dot before the last slash belongs to a directory: "/assets.d/fichier" has no extension. The
  // returned view keeps its dot and points into the argument.
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return {};
  return path.substr(dot);
}

} // namespace

const EmbeddedAsset *find_asset(const AssetTable &table, std::string_view request_path) {
  std::string path(request_path);
  if (!path.empty() && path.back() == '/')
    path.pop_back();
  // Keys begin with "/"; the page may ask for "x" or "/x" alike.
  if (!path.empty() && path.front() == '/')
    path.erase(0, 1);
  if (path.empty())
    path = "index.html";
  // Order decides: "/guide" is tried as "/guide", "/guide.html" and "/guide/index.html" before the
  // start page.
  const std::string candidates[] = {"/" + path, "/" + path + ".html", "/" + path + "/index.html",
                                    "/index.html"};
  for (const auto &candidate : candidates)
    if (const auto *asset = lookup(table, candidate))
      return asset;
  return nullptr;
}

std::optional<std::string> decompress(const EmbeddedAsset &asset) {
  std::string out(asset.size, '\0');
  // Goes in as the buffer's capacity and comes back as the count of bytes decoded. A longer stream
  // fails for want of room; a shorter one is caught by comparing the count.
  std::size_t written = out.size();
  const auto result =
      BrotliDecoderDecompress(asset.compressed.size(), asset.compressed.data(), &written,
                              reinterpret_cast<std::uint8_t *>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || written != asset.size)
    return std::nullopt;
  return out;
}

std::string_view mime_type(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".jpg", "image/jpeg"},
      {".webp", "image/webp"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  std::string ext(extension(path));
  // The unsigned char parameter keeps bytes above 127 within the range std::tolower accepts.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto &[known, type] : types)
    if (known == ext)
      return type;
  return "application/octet-stream";
}

} // namespace app
