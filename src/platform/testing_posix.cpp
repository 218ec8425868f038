/*
 * Builds a throwaway home on POSIX systems and points the process at it through HOME, TMPDIR and
 * PATH. A shell script named xdg-open stands first on the search path; it logs its arguments to
 * bin/calls and exits with the code in bin/exit-code. set_home, unset_home and remove_opener
 * change variables without saving them, because the constructor has already done so.
 */
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.hpp"
#include "platform/testing.hpp"

namespace platform::testing {

namespace fs = std::filesystem;

void set_variable(const std::string &name, const std::optional<std::string> &value) {
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
}

TempHome::TempHome() {
  std::string pattern = (fs::temp_directory_path() / "quorel-test-XXXXXX").string();
  // mkdtemp writes the unique name over the Xs in place, so the string must be writable and is
  // used as a path only afterwards.
  if (!::mkdtemp(pattern.data()))
    std::abort();
  root_ = pattern;
  home_ = root_ / "home";
  temp_ = root_ / "tmp";
  bin_ = root_ / "bin";
  for (const auto &dir : {home_, temp_, bin_})
    fs::create_directory(dir);
  const fs::path opener = bin_ / "xdg-open";
  // Records its arguments, one "> " line each and a blank line after them, then exits with the code
  // kept beside it.
  const std::string dir = bin_.string();
  std::ofstream(opener) << "#!/bin/sh\n"
                        << "{ for a in \"$@\"; do printf '> %s\\n' \"$a\"; done; echo; } >> '"
                        << dir << "/calls'\n"
                        << "exit $(cat '" << dir << "/exit-code')\n";
  fs::permissions(opener, fs::perms::owner_all);
  set_opener_exit_code(0);
  const char *path = std::getenv("PATH");
  save_and_set("HOME", home_.string());
  // A value inherited from outside would lead out of the temporary home.
  save_and_set("XDG_CONFIG_HOME", std::nullopt);
  save_and_set("TMPDIR", temp_.string());
  // The rest of the path stays, since the script itself needs cat.
  save_and_set("PATH", bin_.string() + ":" + (path ? path : "/usr/bin:/bin"));
}

void TempHome::unset_home() { set_variable("HOME", std::nullopt); }

void TempHome::set_home(const fs::path &home) { set_variable("HOME", path_text(home)); }

bool TempHome::shares_temp_folder() { return true; }

void TempHome::set_opener_exit_code(int code) { std::ofstream(bin_ / "exit-code") << code << "\n"; }

void TempHome::remove_opener() {
  fs::remove(bin_ / "xdg-open");
  // The real opener further down the search path must not stand in.
  set_variable("PATH", bin_.string());
}

} // namespace platform::testing
