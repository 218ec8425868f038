#include <windows.h>

#include <fstream>
#include <random>

#include "platform/platform.hpp"
#include "platform/testing.hpp"

namespace platform::testing {

namespace fs = std::filesystem;

namespace {
// The stand-in is built beside the tests; a build made on Linux names it by its Linux path,
// which wine shows as drive Z:.
fs::path stand_in_opener() {
  std::string path = QUOREL_STAND_IN_OPENER;
  if (path.starts_with("/")) {
    for (char &c : path)
      if (c == '/')
        c = '\\';
    path = "Z:" + path;
  }
  return path_from_text(path);
}
} // namespace

void set_variable(const std::string &name, const std::optional<std::string> &value) {
  const std::wstring wide_name = path_from_text(name).native();
  if (value)
    ::SetEnvironmentVariableW(wide_name.c_str(), path_from_text(*value).c_str());
  else
    ::SetEnvironmentVariableW(wide_name.c_str(), nullptr);
  _putenv_s(name.c_str(), value ? value->c_str() : "");
}

TempHome::TempHome() {
  std::random_device random;
  root_ = fs::temp_directory_path() / ("quorel-test-" + std::to_string(random()));
  home_ = root_ / "home";
  temp_ = root_ / "tmp";
  bin_ = root_ / "bin";
  for (const auto &dir : {root_, home_, temp_, bin_})
    fs::create_directory(dir);
  save_and_set("USERPROFILE", path_text(home_));
  // GetTempPath reads TMP first, then TEMP; it answers with a final separator.
  save_and_set("TMP", path_text(temp_));
  save_and_set("TEMP", path_text(temp_));
  save_and_set("QUOREL_OPENER_DIR", path_text(bin_));
  set_opener_exit_code(0);
  override_opener(stand_in_opener());
}

void TempHome::unset_home() { set_variable("USERPROFILE", std::nullopt); }

void TempHome::set_home(const fs::path &home) { set_variable("USERPROFILE", path_text(home)); }

// The temporary folder that Windows gives a process lies in the user's own profile.
bool TempHome::shares_temp_folder() { return false; }

void TempHome::set_opener_exit_code(int code) { std::ofstream(bin_ / "exit-code") << code << "\n"; }

void TempHome::remove_opener() { override_opener(bin_ / "absent.exe"); }

} // namespace platform::testing
