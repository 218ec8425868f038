#include <windows.h>

#include <random>

#include "platform/platform.hpp"
#include "platform/testing.hpp"

namespace platform::testing {

namespace fs = std::filesystem;

void set_variable(const std::string &name, const std::optional<std::string> &value) {
  const std::wstring wide_name = path_from_text(name).native();
  if (value) ::SetEnvironmentVariableW(wide_name.c_str(), path_from_text(*value).c_str());
  else ::SetEnvironmentVariableW(wide_name.c_str(), nullptr);
  _putenv_s(name.c_str(), value ? value->c_str() : "");
}

TempHome::TempHome() {
  std::random_device random;
  root_ = fs::temp_directory_path() / ("quorel-test-" + std::to_string(random()));
  home_ = root_ / "home";
  temp_ = root_ / "tmp";
  bin_ = root_ / "bin";
  for (const auto &dir : {root_, home_, temp_, bin_}) fs::create_directory(dir);
  save_and_set("USERPROFILE", path_text(home_));
  // GetTempPath reads TMP first, then TEMP; it answers with a final separator.
  save_and_set("TMP", path_text(temp_));
  save_and_set("TEMP", path_text(temp_));
}

void TempHome::unset_home() { set_variable("USERPROFILE", std::nullopt); }

void TempHome::set_home(const fs::path &home) { set_variable("USERPROFILE", path_text(home)); }

// explorer.exe, rundll32.exe and cmd.exe are started from the system folders, never looked up.
bool TempHome::has_stand_in_opener() { return false; }
void TempHome::set_opener_exit_code(int) {}
void TempHome::remove_opener() {}
std::vector<std::vector<std::string>> TempHome::opener_calls(std::size_t) const { return {}; }

} // namespace platform::testing
