#include "updater/system.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char **environ;

namespace updater {
namespace {

namespace fs = std::filesystem;

std::string system_error(int error) { return std::strerror(error); }

// The package is written beside the running executable so that the final rename stays inside one
// file system and is atomic: at every instant the program's name points at a whole executable.
class StagedExecutable final : public StagedPackage {
public:
  StagedExecutable(fs::path target, fs::path staged, int fd)
      : target_(std::move(target)), staged_(std::move(staged)), fd_(fd) {}
  ~StagedExecutable() override {
    if (fd_ >= 0)
      ::close(fd_);
    if (!installed_)
      ::unlink(staged_.c_str());
  }

  std::optional<std::string> write(std::span<const unsigned char> bytes) override {
    while (!bytes.empty()) {
      auto written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR)
        continue;
      if (written < 0)
        return "Écriture de la mise à jour impossible : " + system_error(errno);
      bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return std::nullopt;
  }

  Result<AfterInstall> install() override {
    struct stat running {};
    mode_t mode = ::stat(target_.c_str(), &running) == 0 ? (running.st_mode & 07777) : 0755;
    // Flush before the rename: after a power cut the name must never point at empty blocks.
    if (::fchmod(fd_, mode | S_IXUSR) != 0 || ::fsync(fd_) != 0)
      return Failure{"Installation de la mise à jour impossible : " + system_error(errno)};
    ::close(fd_);
    fd_ = -1;
    if (::rename(staged_.c_str(), target_.c_str()) != 0)
      return Failure{"Installation de la mise à jour impossible : " + system_error(errno)};
    installed_ = true;
    if (int dir = ::open(target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return AfterInstall::page_restarts;
  }

private:
  fs::path target_, staged_;
  int fd_;
  bool installed_ = false;
};

} // namespace

std::string_view current_platform() { return "linux-x86_64"; }

void override_msiexec(const fs::path &) {}

Result<std::unique_ptr<StagedPackage>> stage_package(const fs::path &running, std::string_view,
                                                     std::string_view) {
  std::error_code error;
  fs::path target = fs::canonical(running, error);
  if (error)
    target = running;
  // Appended piece by piece: `"." + std::string` prepends in place, and GCC 12 (12.2, Debian 12's
  // compiler) then warns falsely at -O3 that the copy may overlap (-Wrestrict).
  std::string name = ".";
  name += target.filename().string();
  name += ".maj-XXXXXX";
  std::string pattern = (target.parent_path() / name).string();
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0)
    return Failure{"Impossible d’écrire la mise à jour dans le dossier du logiciel (" +
                   target.parent_path().string() + ") : " + system_error(errno)};
  return std::unique_ptr<StagedPackage>(new StagedExecutable(target, pattern, fd));
}

fs::path installed_program(const fs::path &reported) {
  // Once the file has been renamed over, the kernel names the running image "PATH (deleted)".
  constexpr std::string_view kReplaced = " (deleted)";
  std::string text = reported.string();
  if (text.ends_with(kReplaced) && !fs::exists(reported))
    text.resize(text.size() - kReplaced.size());
  return text;
}

Result<Done> start_detached(const fs::path &program) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own session: the new program outlives this one and gets none of its signals.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::string path = program.string();
  char *argv[] = {path.data(), nullptr};
  pid_t child = 0;
  int error = ::posix_spawn(&child, path.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0)
    return Failure{"Redémarrage du logiciel impossible : " + system_error(error)};
  return Done{};
}

} // namespace updater
