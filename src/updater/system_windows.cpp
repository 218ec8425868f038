#include "updater/system.hpp"

#include <fstream>

#include <windows.h>

namespace updater {
namespace {

namespace fs = std::filesystem;

std::wstring quoted(const std::wstring &text) { return L"\"" + text + L"\""; }

Result<Done> run_detached(std::wstring command_line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup,
                      &process))
    return Failure{"Démarrage du programme impossible (erreur " + std::to_string(GetLastError()) +
                   ")"};
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return Done{};
}

// The installer goes to the temporary folder; it replaces the program itself once we have ended.
class StagedInstaller final : public StagedPackage {
public:
  StagedInstaller(fs::path path, bool msi, std::wstring mode)
      : path_(std::move(path)), msi_(msi), mode_(std::move(mode)),
        out_(path_, std::ios::binary | std::ios::trunc) {}
  ~StagedInstaller() override {
    out_.close();
    std::error_code ignored;
    if (!started_)
      fs::remove(path_, ignored);
  }

  std::optional<std::string> write(std::span<const unsigned char> bytes) override {
    out_.write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!out_)
      return "Écriture de la mise à jour impossible";
    return std::nullopt;
  }

  Result<AfterInstall> install() override {
    out_.flush();
    out_.close();
    if (!out_)
      return Failure{"Écriture de la mise à jour impossible"};
    std::wstring command = msi_ ? L"msiexec.exe /i " + quoted(path_.wstring()) + L" " + mode_
                                : quoted(path_.wstring()) + L" " + mode_;
    auto started = run_detached(command);
    if (!started.ok())
      return Failure{"Installation de la mise à jour impossible : " + started.error()};
    started_ = true;
    return AfterInstall::installer_running;
  }

private:
  fs::path path_;
  bool msi_;
  std::wstring mode_;
  std::ofstream out_;
  bool started_ = false;
};

} // namespace

std::string_view current_platform() { return "windows-x86_64"; }

Result<std::unique_ptr<StagedPackage>> stage_package(const fs::path &, std::string_view url,
                                                     std::string_view install_mode) {
  bool msi = url.size() >= 4 && url.substr(url.size() - 4) == ".msi";
  std::wstring mode = install_mode == "quiet"     ? L"/quiet"
                      : install_mode == "basicUi" ? (msi ? L"/qb" : L"")
                                                  : L"/passive";
  wchar_t folder[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0)
    return Failure{"Dossier temporaire introuvable : installation annulée"};
  fs::path path =
      fs::path(folder) /
      (L"tivoro-quorel-maj-" + std::to_wstring(GetCurrentProcessId()) + (msi ? L".msi" : L".exe"));
  auto staged = std::make_unique<StagedInstaller>(path, msi, mode);
  if (staged->write({}))
    return Failure{"Écriture de la mise à jour impossible dans le dossier temporaire"};
  return std::unique_ptr<StagedPackage>(std::move(staged));
}

fs::path installed_program(const fs::path &reported) { return reported; }

Result<Done> start_detached(const fs::path &program) {
  auto started = run_detached(quoted(program.wstring()));
  if (!started.ok())
    return Failure{"Redémarrage du logiciel impossible : " + started.error()};
  return Done{};
}

} // namespace updater
