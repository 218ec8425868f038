#pragma once
// Test support: a fresh home folder, temporary folder and stand-in opener for one test, so that
// no test touches the real user's folders or starts the user's programs.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

/** Sets (or, with no value, removes) an environment variable of this process. */
void set_variable(const std::string &name, const std::optional<std::string> &value);

/** While it lives, the platform clock reads `nanoseconds` since 1970 (negative: before 1970). */
class PinnedClock {
public:
  explicit PinnedClock(std::int64_t nanoseconds);
  ~PinnedClock();
  PinnedClock(const PinnedClock &) = delete;
  PinnedClock &operator=(const PinnedClock &) = delete;
};

/** The whole content of a file (empty when it cannot be read). */
std::string read_file(const std::filesystem::path &path);

/** While it lives: the home folder, the temporary folder and the opener programs point at
 *  stand-ins under one new temporary folder, which is removed at the end. */
class TempHome {
public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome &) = delete;
  TempHome &operator=(const TempHome &) = delete;

  const std::filesystem::path &home() const { return home_; }
  const std::filesystem::path &temp() const { return temp_; }
  /** Every file and folder under the home and temporary folders, relative, sorted. */
  std::vector<std::string> tree() const;
  /** Removes the home variable altogether. */
  void unset_home();
  /** Points the home variable at another folder. */
  void set_home(const std::filesystem::path &home);

  /** True where the temporary folder is shared between users, so its subfolders are checked. */
  static bool shares_temp_folder();
  /** The exit code with which the stand-in opener ends from now on. */
  void set_opener_exit_code(int code);
  /** Makes the opener impossible to start. */
  void remove_opener();
  /** The arguments of each start of the stand-in opener, one list per start, waiting up to a
   *  few seconds for `starts` of them (a detached opener may run after the command returned). */
  std::vector<std::vector<std::string>> opener_calls(std::size_t starts = 0) const;
  /** The last argument of each start: the path that was opened. */
  std::vector<std::string> opened_paths(std::size_t starts = 0) const;

private:
  std::filesystem::path root_, home_, temp_, bin_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  void save_and_set(const std::string &name, const std::optional<std::string> &value);
};

} // namespace platform::testing
