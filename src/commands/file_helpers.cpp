/*
 * Turns clock readings and opener exit statuses into the values and error texts that the
 * file-writing commands pass on.
 */
#include "commands/file_helpers.hpp"

#include <cstdio>

namespace commands {

std::string time_error_text() { return "second time provided was later than self"; }

Result<std::uint64_t> timestamp() {
  const std::int64_t now = platform::clock_nanoseconds();
  if (now < 0)
    return Failure{time_error_text()};
  return static_cast<std::uint64_t>(now);
}

std::string exit_status_text(const platform::ExitStatus &status) {
  // A signal goes before the code: {0, 9} gives "signal: 9", not "exit code: 0".
  if (status.signal != 0)
    return "signal: " + std::to_string(status.signal);
  if (status.code & 0x80000000u) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(status.code));
    return std::string("exit code: ") + hex;
  }
  return "exit code: " + std::to_string(status.code);
}

} // namespace commands
