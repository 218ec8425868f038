// The fixtures on Linux: minisign and the loopback server are started as programs.
#include "updater/testing/fixtures.hpp"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace updater::testing {

namespace fs = std::filesystem;

namespace {

// The pointers lead into the strings of `args`, hence the non-const reference: `args` must outlive
// the result and stay unchanged until the program is spawned. The closing null is how the spawn
// functions find the end of the vector.
std::vector<char *> argv_of(std::vector<std::string> &args) {
  std::vector<char *> argv;
  for (auto &arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

// Runs a program from an argument vector; its exit status.
int run(const std::vector<std::string> &command) {
  auto args = command;
  auto argv = argv_of(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only standard output is discarded; what the program writes to standard error still shows among
  // the test's output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawnp looks the program up in PATH and returns an error number itself, with 0 for
  // success.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    return -1;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal has no exit status and gives -1, so a caller that compares with 0
  // sees a failure there too.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TempDir::TempDir() {
  // mkdtemp replaces the six X in place, so after the call `pattern` holds the name of the folder
  // it made.
  std::string pattern = (fs::temp_directory_path() / "quorel-updater-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TestKey::TestKey() {
  // -W makes a key without a password; otherwise minisign would ask for one and the test would
  // wait at the prompt.
  if (run({QUOREL_MINISIGN, "-G", "-W", "-p", (dir_.path() / "key.pub").string(), "-s",
           (dir_.path() / "key.sec").string()}) != 0)
    throw std::runtime_error("minisign -G");
}

std::string TestKey::pubkey() const { return base64(read_file(dir_.path() / "key.pub")); }

std::string TestKey::sign(const fs::path &file, bool legacy,
                          const std::string &trusted_comment) const {
  // Each signature overwrites the last one, so it is read back into the returned string before
  // another call can replace it.
  auto signature = dir_.path() / "last.minisig";
  std::vector<std::string> command = {QUOREL_MINISIGN,
                                      "-S",
                                      "-s",
                                      (dir_.path() / "key.sec").string(),
                                      "-x",
                                      signature.string(),
                                      "-t",
                                      trusted_comment,
                                      "-m",
                                      file.string()};
  // Position 2 is just after "-S": the command becomes minisign -S -l -s and so on, which asks for
  // the legacy signature format.
  if (legacy)
    command.insert(command.begin() + 2, "-l");
  if (run(command) != 0)
    throw std::runtime_error("minisign -S");
  return base64(read_file(signature));
}

LoopbackServer::LoopbackServer(const fs::path &root, bool plain) {
  int out[2];
  if (pipe(out) != 0)
    throw std::runtime_error("pipe");
  std::string material = QUOREL_TEST_MATERIAL;
  std::vector<std::string> args = {
      QUOREL_PYTHON, QUOREL_TEST_SERVER,       "--root", root.string(),
      "--cert",      material + "/server.pem", "--key",  material + "/server.key"};
  if (plain)
    args.push_back("--plain");
  // Built only once `args` is complete: a later push_back could move the strings and leave these
  // pointers dangling.
  auto argv = argv_of(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The server's standard output becomes the pipe, through which it announces its port.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go before the read below: with it open, a server that
  // died early would never give an end of file and fgets would wait forever.
  close(out[1]);
  if (spawned != 0)
    throw std::runtime_error("server not started");
  pid_ = pid;
  FILE *lines = fdopen(out[0], "r");
  char line[64] = {};
  // Waits for the server's first line, so no test sends a request too early. "READY 40123" sets
  // port_ to 40123.
  if (!fgets(line, sizeof line, lines) || std::sscanf(line, "READY %d", &port_) != 1)
    throw std::runtime_error("server not ready");
  // This closes out[0] as well, which the stream took over in fdopen.
  fclose(lines);
  base_ = (plain ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(port_);
}

LoopbackServer::~LoopbackServer() {
  // kill with 0 would signal the test's own process group, and with -1 nearly every process of the
  // user.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Reaps the child, and returns only when the server has ended.
    waitpid(pid_, nullptr, 0);
  }
}

int dead_port() {
  // Bound and closed again: nothing listens there for the moment of the test.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still 0 here, which lets the system choose a free one; getsockname then tells
  // which.
  bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

} // namespace updater::testing
