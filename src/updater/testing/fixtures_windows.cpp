// The fixtures on Windows, under wine: scripts/cross_windows.sh serves one folder of the build
// machine over https and http on 127.0.0.1 and names it and the ports in the environment; every
// TempDir lies in that folder, so that any of them can be served.
#include "updater/testing/fixtures.hpp"

#include <winsock2.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

namespace updater::testing {

namespace fs = std::filesystem;

namespace {

std::string variable(const char *name) {
  const char *value = std::getenv(name);
  if (!value || !*value)
    throw std::runtime_error(std::string(name) + " absent: run the tests through "
                                                 "scripts/cross_windows.sh, which serves them");
  return value;
}

// The served folder as wine shows the build machine's files: drive Z: is its root.
fs::path served_folder() { return fs::path("Z:" + variable("QUOREL_TEST_SERVED")); }

} // namespace

TempDir::TempDir() {
  std::random_device random;
  path_ = served_folder() / ("quorel-updater-" + std::to_string(random()));
  fs::create_directories(path_);
}

LoopbackServer::LoopbackServer(const fs::path &root, bool plain) {
  const auto relative = fs::relative(root, served_folder()).generic_string();
  if (relative.empty() || relative.starts_with(".."))
    throw std::runtime_error("only a TempDir can be served");
  port_ = std::stoi(variable(plain ? "QUOREL_TEST_HTTP_PORT" : "QUOREL_TEST_HTTPS_PORT"));
  base_ =
      (plain ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(port_) + "/" + relative;
}

LoopbackServer::~LoopbackServer() = default;

int dead_port() {
  // Bound and closed again: nothing listens there for the moment of the test.
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  SOCKET fd = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
  int length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
  closesocket(fd);
  return ntohs(address.sin_port);
}

} // namespace updater::testing
