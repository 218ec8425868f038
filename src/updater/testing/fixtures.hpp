#pragma once
// Stand-ins for the updater tests: temporary folders, minisign keys made by the real tool, and
// the loopback HTTPS server of serve_updates.py with a certificate of the test CA.
// fixtures.cpp holds what both systems share, fixtures_posix.cpp and fixtures_windows.cpp the
// rest.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "updater/update_flow.hpp"

namespace updater::testing {

std::string read_file(const std::filesystem::path &path);
void write_file(const std::filesystem::path &path, const std::string &bytes);
std::string base64(const std::string &bytes);

class TempDir {
public:
  TempDir();
  ~TempDir();
  const std::filesystem::path &path() const { return path_; }
  /** Names of the entries, sorted. */
  std::vector<std::string> entries() const;

private:
  std::filesystem::path path_;
};

/** A minisign key pair of its own. Linux only: it runs Debian's minisign; the Windows tests use
 *  packages signed at build time (testing/make_windows_fixtures.sh). */
class TestKey {
public:
  TestKey();
  /** The configuration's form: Base64 of the whole public-key file. */
  std::string pubkey() const;
  /** The manifest's form: Base64 of the whole .minisig file made for `file`. */
  std::string sign(const std::filesystem::path &file, bool legacy = false,
                   const std::string &trusted_comment = "TIVORO Quorel 2.1.6 linux-x86_64") const;

private:
  TempDir dir_;
};

/** Serves the files under a TempDir on 127.0.0.1. On Linux each one is a server of its own; on
 *  Windows the servers that scripts/cross_windows.sh started serve every TempDir. */
class LoopbackServer {
public:
  /** `plain`: HTTP without TLS, which the updater must never accept. */
  explicit LoopbackServer(const std::filesystem::path &root, bool plain = false);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer &) = delete;
  LoopbackServer &operator=(const LoopbackServer &) = delete;
  /** An https address on 127.0.0.1 (http for a plain server). */
  std::string url(const std::string &path) const;
  int port() const { return port_; }

private:
  std::string base_; // "https://127.0.0.1:PORT", and on Windows the TempDir's place below it
  int pid_ = -1;
  int port_ = 0;
};

/** A port on 127.0.0.1 where nothing listens. */
int dead_port();
/** The test material's CA, trusted by the test plug-ins. */
std::filesystem::path test_ca();
/** The pace the tests hold downloads to: 128 B/s over 4 s instead of 256 B/s over a minute, so
 *  that a case takes seconds. The test's slow link of 2 kB/s is 16 times the minimum, and a loaded
 *  machine (wine's TLS above all) may take most of a window to connect. */
inline constexpr DownloadPace kTestPace{128, std::chrono::milliseconds(4000)};
/** The silence limit beside kTestPace: under wine a read that waits for a stalled server ends only
 *  then, well after the pace has given it up. */
inline constexpr long kTestSilenceSeconds = 10;

/** Settings that trust the test CA, with a short connection time limit. */
UpdaterSettings test_settings(std::vector<std::string> endpoints, std::string pubkey = "");

} // namespace updater::testing
