#pragma once
// What installing and restarting need from the operating system; system_posix.cpp and
// system_windows.cpp say how.
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "result.hpp"

namespace updater {

enum class AfterInstall {
  /** The new executable is in place; the page restarts the application. */
  page_restarts,
  /** An installer has taken over; the application must end now. */
  installer_running,
};

/** A downloaded package on its way in: nothing is run or replaced before install(), and a
 *  package dropped before install() leaves no trace. */
class StagedPackage {
public:
  virtual ~StagedPackage() = default;
  virtual std::optional<std::string> write(std::span<const unsigned char> bytes) = 0;
  /** Only for a package whose signature has been verified. */
  virtual Result<AfterInstall> install() = 0;
};

/** The key of this system's entry under the manifest's `platforms`: "linux-x86_64" or
 *  "windows-x86_64". */
std::string_view current_platform();

/** `running`: the running executable; `install_mode`: "passive", "basicUi" or "quiet". */
Result<std::unique_ptr<StagedPackage>> stage_package(const std::filesystem::path &running,
                                                     std::string_view url,
                                                     std::string_view install_mode);

/** Test seam (Windows): while set, an .msi package is installed by this program instead of the
 *  system's msiexec.exe; an empty path restores it. Linux installs through no other program. */
void override_msiexec(const std::filesystem::path &program);

/** The program file behind the name the system reports for the running executable, which may
 *  describe a file that an install has already replaced. */
std::filesystem::path installed_program(const std::filesystem::path &reported);

/** Starts `program` with no arguments, detached from this process. */
Result<Done> start_detached(const std::filesystem::path &program);

} // namespace updater
