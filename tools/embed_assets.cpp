// Build-time generator of the embedded front end: reads dist/, checks that it holds exactly the
// eight files the page needs, Brotli-compresses each one, computes the scripts' SHA-256 hashes and
// writes the C++ asset table. The output is rewritten only when dist/ changed, so an unchanged
// front end costs no recompilation.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <brotli/encode.h>
#include <sodium.h>

namespace fs = std::filesystem;

namespace {

struct File {
  std::string key; // "/assets/index-XXXXXXXX.js"
  std::string bytes;
};

std::string read_file(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string sha256_hex(const std::string &bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
  char hex[2 * sizeof digest + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

std::string csp_hash(const std::string &bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
  char base64[sodium_base64_ENCODED_LEN(sizeof digest, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return std::string("'sha256-") + base64 + "'";
}

std::string compress(const std::string &bytes) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             bytes.size(), reinterpret_cast<const std::uint8_t *>(bytes.data()),
                             &size, reinterpret_cast<std::uint8_t *>(out.data())))
    throw std::runtime_error("Brotli compression failed");
  out.resize(size);
  return out;
}

// The eight files: the page, the logo, the stylesheet and five scripts (main, and the four loaded
// on demand: update client, restart client, PDF report writer, and the PDF writer's embedded
// fonts), all with the hashed names the front-end build gives them.
std::string check_layout(const std::vector<File> &files) {
  const std::regex hashed(R"(/assets/index-[A-Za-z0-9_-]{8}\.(js|css))");
  int pages = 0, logos = 0, styles = 0, scripts = 0;
  std::string unexpected;
  for (const auto &file : files) {
    std::smatch match;
    if (file.key == "/index.html")
      ++pages;
    else if (file.key == "/logo-tivoro.png")
      ++logos;
    else if (std::regex_match(file.key, match, hashed))
      ++(match[1] == "js" ? scripts : styles);
    else
      unexpected += " " + file.key;
  }
  if (files.size() == 8 && pages == 1 && logos == 1 && styles == 1 && scripts == 5)
    return {};
  std::string listing;
  for (const auto &file : files)
    listing += "\n  " + file.key;
  return "dist/ must hold exactly eight files (index.html, logo-tivoro.png, one stylesheet and "
         "five scripts assets/index-XXXXXXXX.css|js); found " +
         std::to_string(files.size()) + ":" + listing +
         (scripts < 5 ? "\n(fewer than five scripts: the update and restart clients, the PDF "
                        "report writer and its fonts must be loaded with import() somewhere the "
                        "build keeps)"
                      : "") +
         (unexpected.empty() ? "" : "\nunexpected:" + unexpected);
}

std::string array_literal(const std::string &bytes) {
  std::string out;
  out.reserve(bytes.size() * 4);
  int column = 0;
  for (unsigned char byte : bytes) {
    const auto text = std::to_string(byte);
    if (column + text.size() + 1 > 99) {
      out += "\n";
      column = 0;
    }
    out += text;
    out += ',';
    column += static_cast<int>(text.size()) + 1;
  }
  return out;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DIST_FOLDER OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  if (sodium_init() < 0)
    return 1;
  const fs::path dist = argv[1], output = argv[2];
  std::vector<File> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(dist, error), end; !error && it != end;
       it.increment(error))
    if (it->is_regular_file())
      files.push_back(
          {"/" + fs::relative(it->path(), dist).generic_string(), read_file(it->path())});
  if (error) {
    std::fprintf(stderr, "embed_assets: cannot read %s: %s\n", dist.c_str(),
                 error.message().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end(), [](const File &a, const File &b) { return a.key < b.key; });
  if (const auto refusal = check_layout(files); !refusal.empty()) {
    std::fprintf(stderr, "embed_assets: %s\n", refusal.c_str());
    return 1;
  }

  // The first line fingerprints dist/: when it matches, the table on disk is already current.
  std::string fingerprint;
  for (const auto &file : files)
    fingerprint += file.key + ":" + sha256_hex(file.bytes) + ";";
  const auto first_line = "// dist " + sha256_hex(fingerprint);
  {
    std::ifstream existing(output);
    std::string line;
    if (existing && std::getline(existing, line) && line == first_line)
      return 0;
  }

  std::ostringstream out;
  out << first_line << "\n// Generated from dist/ by tools/embed_assets.cpp; do not edit.\n"
      << "#include \"app/assets.hpp\"\n\nnamespace {\n";
  for (std::size_t i = 0; i < files.size(); ++i)
    out << "const std::uint8_t asset_" << i << "[] = {\n"
        << array_literal(compress(files[i].bytes)) << "\n};\n";
  out << "} // namespace\n\napp::AssetTable app::embedded_asset_table() {\n  AssetTable table;\n";
  for (std::size_t i = 0; i < files.size(); ++i)
    out << "  table.assets.push_back({\"" << files[i].key << "\", asset_" << i << ", "
        << files[i].bytes.size() << "});\n";
  // Sorted keys: the scripts' hashes come in the order of their file names.
  for (const auto &file : files)
    if (file.key.ends_with(".js"))
      out << "  table.script_hashes.push_back(\"" << csp_hash(file.bytes) << "\");\n";
  out << "  return table;\n}\n";

  fs::create_directories(output.parent_path());
  const auto temporary = output.string() + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary);
    file << out.str();
    if (!file) {
      std::fprintf(stderr, "embed_assets: cannot write %s\n", temporary.c_str());
      return 1;
    }
  }
  fs::rename(temporary, output);
  return 0;
}
