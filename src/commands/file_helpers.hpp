#pragma once
// Helpers shared by the families of native commands that write files.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.hpp"
#include "result.hpp"

namespace commands {

/** The stems of the six report files; each is sent with ".csv" or ".pdf". */
inline constexpr auto report_stems = std::to_array<std::string_view>(
    {"rapport-general-tivoro", "producteurs-tivoro", "exploitations-tivoro", "recoltes-tivoro",
     "stocks-tivoro", "finances-tivoro"});

/** The text of a clock reading before 1970, returned as it stands, without a French prefix. */
std::string time_error_text();

/** Nanoseconds since 1970, or `time_error_text` when the clock reads an earlier time. */
Result<std::uint64_t> timestamp();

/** How an opener ended: "exit code: 1", "exit code: 0xc0000005" when the highest bit is set,
 *  "signal: 9" for a program killed by a signal. */
std::string exit_status_text(const platform::ExitStatus &status);

/** The French prefix, which ends in " : ", followed by a system error text. */
inline Failure prefixed(std::string_view prefix, const std::string &error) {
  return Failure{std::string(prefix) + error};
}

/** True when `text` has from `min` to `max` bytes and begins with `opening`. */
inline bool sized_with_opening(const std::string &text, std::size_t min, std::size_t max,
                               std::string_view opening) {
  return text.size() >= min && text.size() <= max && std::string_view(text).starts_with(opening);
}

} // namespace commands
