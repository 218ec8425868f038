// Installing on Windows: the package is an installer, written beside the program, verified, then
// started in the configured mode; the installer replaces the program once the application has
// ended.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

#include "platform/platform.hpp"
#include "platform/windows_command_line.hpp"
#include "updater/system.hpp"

namespace updater {
namespace {

namespace fs = std::filesystem;

fs::path msiexec_override;

fs::path msiexec() {
  if (!msiexec_override.empty())
    return msiexec_override;
  wchar_t folder[MAX_PATH];
  const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
  return fs::path(std::wstring(folder, length)) / L"msiexec.exe";
}

// `arguments` come after the program's own name; the command line is made from them, each
// quoted as the program's C runtime will split it again.
Result<Done> start_program(const fs::path &program, const std::vector<std::wstring> &arguments) {
  std::vector<std::wstring> all = {program.native()};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::wstring line = platform::command_line(all);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup,
                        &process))
    return Failure{platform::system_error_text(static_cast<int>(::GetLastError()))};
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return Done{};
}

// The display switches of the configured mode: msiexec's own for an .msi; an .exe is a setup
// bundle that takes the same ones, and shows its whole interface when it is given none.
std::vector<std::wstring> mode_switches(bool msi, std::string_view install_mode) {
  if (install_mode == "quiet")
    return {L"/quiet"};
  if (install_mode == "basicUi")
    return msi ? std::vector<std::wstring>{L"/qb"} : std::vector<std::wstring>{};
  return {L"/passive"};
}

class StagedInstaller final : public StagedPackage {
public:
  StagedInstaller(fs::path path, bool msi, std::string_view install_mode, platform::File file)
      : path_(std::move(path)), msi_(msi), switches_(mode_switches(msi, install_mode)),
        file_(std::move(file)) {}
  ~StagedInstaller() override {
    if (!started_) {
      static_cast<void>(file_.close());
      platform::remove_file(path_);
    }
  }

  std::optional<std::string> write(std::span<const unsigned char> bytes) override {
    auto written = file_.write_all({reinterpret_cast<const char *>(bytes.data()), bytes.size()});
    if (!written.ok())
      return "Écriture de la mise à jour impossible : " + written.error();
    return std::nullopt;
  }

  Result<AfterInstall> install() override {
    // Flushed and closed before it runs: the installer reads the whole verified file.
    auto flushed = file_.flush();
    auto closed = flushed.ok() ? file_.close() : flushed;
    if (!closed.ok())
      return Failure{"Installation de la mise à jour impossible : " + closed.error()};
    // An .msi is msiexec's to install; an .exe installs itself.
    auto arguments =
        msi_ ? std::vector<std::wstring>{L"/i", path_.native()} : std::vector<std::wstring>{};
    arguments.insert(arguments.end(), switches_.begin(), switches_.end());
    auto started = start_program(msi_ ? msiexec() : path_, arguments);
    if (!started.ok())
      return Failure{"Installation de la mise à jour impossible : " + started.error()};
    started_ = true;
    return AfterInstall::installer_running;
  }

private:
  fs::path path_;
  bool msi_;
  std::vector<std::wstring> switches_;
  platform::File file_;
  bool started_ = false;
};

} // namespace

std::string_view current_platform() { return "windows-x86_64"; }

void override_msiexec(const fs::path &program) { msiexec_override = program; }

Result<std::unique_ptr<StagedPackage>> stage_package(const fs::path &running, std::string_view url,
                                                     std::string_view install_mode) {
  const auto query = url.find_first_of("?#");
  const auto path_part = url.substr(0, query);
  const bool msi = path_part.size() >= 4 && path_part.substr(path_part.size() - 4) == ".msi";
  const fs::path folder = running.parent_path();
  const fs::path path =
      folder / (running.stem().native() + L".maj-" + std::to_wstring(::GetCurrentProcessId()) +
                (msi ? L".msi" : L".exe"));
  // A file left by an earlier attempt of this process is ours to replace.
  platform::remove_file(path);
  auto file = platform::create_new_file(path);
  if (!file.ok())
    return Failure{"Impossible d’écrire la mise à jour dans le dossier du logiciel (" +
                   platform::path_text(folder) + ") : " + file.error()};
  return std::unique_ptr<StagedPackage>(
      new StagedInstaller(path, msi, install_mode, std::move(file.value())));
}

fs::path installed_program(const fs::path &reported) { return reported; }

Result<Done> start_detached(const fs::path &program) {
  auto started = start_program(program, {});
  if (!started.ok())
    return Failure{"Redémarrage du logiciel impossible : " + started.error()};
  return Done{};
}

} // namespace updater
