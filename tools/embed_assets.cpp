// Build-time generator of the embedded front end: reads dist/, checks that it holds the files the
// page needs and nothing else, Brotli-compresses each one, computes the scripts' SHA-256 hashes and
// writes the C++ asset table. The output is rewritten only when dist/ changed, so an unchanged
// front end costs no recompilation.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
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

// The page, the logo, one stylesheet and the scripts, all with the hashed names the front-end
// build gives them. The page names the stylesheet and the main script; every other script is named
// by a script that loads it (import()), so the table holds every script the page can ask for and
// no script that nothing loads. At least four: the main script and the three that are always
// loaded on demand (update client, restart client, PDF report writer); screens add their own.
std::string check_layout(const std::vector<File> &files) {
  const std::regex hashed(R"(/assets/index-[A-Za-z0-9_-]{8}\.(js|css))");
  const std::regex named(R"(index-[A-Za-z0-9_-]{8}\.(js|css))");
  int pages = 0, logos = 0, styles = 0;
  std::map<std::string, const File *> scripts;
  const File *page = nullptr;
  std::string unexpected;
  for (const auto &file : files) {
    std::smatch match;
    if (file.key == "/index.html") {
      ++pages;
      page = &file;
    } else if (file.key == "/logo-tivoro.png")
      ++logos;
    else if (std::regex_match(file.key, match, hashed)) {
      if (match[1] == "js")
        scripts[file.key] = &file;
      else
        ++styles;
    } else
      unexpected += " " + file.key;
  }
  std::string problems;
  if (pages != 1 || logos != 1 || styles != 1 || scripts.size() < 4 || !unexpected.empty())
    problems += "\n(expected index.html, logo-tivoro.png, one stylesheet and at least four scripts "
                "assets/index-XXXXXXXX.css|js)";
  if (scripts.size() < 4)
    problems += "\n(fewer than four scripts: the update and restart clients and the PDF report "
                "writer must be loaded with import() somewhere the build keeps)";
  if (!unexpected.empty())
    problems += "\nunexpected:" + unexpected;
  if (page != nullptr) {
    // From the page, every script it names, then every script those name, and so on.
    std::set<std::string> reached;
    std::vector<const File *> pending{page};
    std::string missing;
    while (!pending.empty()) {
      const File *from = pending.back();
      pending.pop_back();
      for (std::sregex_iterator it(from->bytes.begin(), from->bytes.end(), named), end; it != end;
           ++it) {
        const auto key = "/assets/" + it->str();
        if (key.ends_with(".css") || !reached.insert(key).second)
          continue;
        if (const auto found = scripts.find(key); found != scripts.end())
          pending.push_back(found->second);
        else
          missing += " " + key + " (named by " + from->key + ")";
      }
    }
    std::string unreached;
    for (const auto &[key, file] : scripts)
      if (!reached.contains(key))
        unreached += " " + key;
    if (!missing.empty())
      problems += "\nnamed but not in dist/:" + missing;
    if (!unreached.empty())
      problems += "\nloaded by neither the page nor a script:" + unreached;
  }
  if (problems.empty())
    return {};
  std::string listing;
  for (const auto &file : files)
    listing += "\n  " + file.key;
  return "dist/ does not hold the front end's files; found " + std::to_string(files.size()) + ":" +
         listing + problems;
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
