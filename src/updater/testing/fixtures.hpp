#pragma once
// Stand-ins for the updater tests: temporary folders, minisign keys made by the real tool, and
// the loopback HTTPS server of serve_updates.py with a certificate of the test CA.
#include <filesystem>
#include <string>
#include <vector>

namespace updater::testing {

std::string read_file(const std::filesystem::path &path);
void write_file(const std::filesystem::path &path, const std::string &bytes);
std::string base64(const std::string &bytes);
/** Runs a program from an argument vector; its exit status. */
int run(const std::vector<std::string> &argv);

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
  bool plain_;
  int pid_ = -1;
  int port_ = 0;
};

/** A port on 127.0.0.1 where nothing listens. */
int dead_port();
/** The test material's CA, trusted by the test plug-ins. */
std::filesystem::path test_ca();

} // namespace updater::testing
