/*
 * Holds the test helpers that need no system-specific code: whole-file reads and writes, Base64,
 * folder clean-up and settings that trust the test CA.
 */
#include "updater/testing/fixtures.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <sodium.h>

namespace updater::testing {

namespace fs = std::filesystem;

// A missing file reads as an empty string, just like an empty one.
std::string read_file(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The temporary stream closes at the end of the statement, so the bytes can be read by others on
// return. The parent folder must already exist.
void write_file(const fs::path &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string base64(const std::string &bytes) {
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char *>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts a final NUL: 3 bytes give 4 characters plus 1, and the 5 is cut back
  // to 4.
  text.resize(text.size() - 1);
  return text;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::entries() const {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no set order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string LoopbackServer::url(const std::string &path) const { return base_ + path; }

fs::path test_ca() { return fs::path(QUOREL_TEST_MATERIAL) / "ca.pem"; }

UpdaterSettings test_settings(std::vector<std::string> endpoints, std::string pubkey) {
  UpdaterSettings settings;
  settings.endpoints = std::move(endpoints);
  settings.pubkey = std::move(pubkey);
  settings.transfer.ca_file = test_ca();
  settings.transfer.connect_timeout_seconds = 5;
  return settings;
}

} // namespace updater::testing
