#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/platform.hpp"
#include "platform/testing.hpp"

namespace platform::testing {

namespace fs = std::filesystem;

namespace {
std::int64_t pinned_time = 0;
}

PinnedClock::PinnedClock(std::int64_t nanoseconds) {
  pinned_time = nanoseconds;
  override_clock([] { return pinned_time; });
}

PinnedClock::~PinnedClock() { override_clock(nullptr); }

std::string read_file(const fs::path &path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::vector<std::string> TempHome::tree() const {
  std::vector<std::string> entries;
  for (const fs::path &top : {home_, temp_}) {
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(top, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
      entries.push_back(path_text(fs::relative(it->path(), root_)));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

void TempHome::save_and_set(const std::string &name, const std::optional<std::string> &value) {
  const char *old = std::getenv(name.c_str());
  // The old value is copied before set_variable can invalidate the pointer from getenv; nullopt
  // records that the variable was absent, so restoring unsets it.
  saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  set_variable(name, value);
}

std::vector<std::vector<std::string>> TempHome::opener_calls(std::size_t starts) const {
  std::vector<std::vector<std::string>> calls;
  // Up to 100 reads 50 ms apart, about 5 seconds; after that the calls found so far are returned,
  // even if fewer than `starts`.
  for (int attempt = 0; attempt < 100; ++attempt) {
    calls.clear();
    std::ifstream file(bin_ / "calls");
    std::vector<std::string> current;
    for (std::string line; std::getline(file, line);) {
      if (line.empty()) {
        // Only the blank line completes a call, so a record still being written is not counted.
        calls.push_back(current);
        current.clear();
      } else if (line.starts_with("> ")) {
        current.push_back(line.substr(2));
      } else if (!current.empty()) {
        current.back() += "\n" + line; // an argument holding a line break
      }
    }
    if (calls.size() >= starts)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return calls;
}

std::vector<std::string> TempHome::opened_paths(std::size_t starts) const {
  std::vector<std::string> paths;
  for (const auto &call : opener_calls(starts))
    paths.push_back(call.empty() ? "" : call.back());
  return paths;
}

TempHome::~TempHome() {
  // Newest first, so a variable saved twice ends with its oldest value.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
    set_variable(it->first, it->second);
  override_opener({});
  std::error_code ignored;
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(root_, ignored);
}

} // namespace platform::testing
