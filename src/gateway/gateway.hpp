#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "commands/backups.hpp"
#include "commands/reports.hpp"

namespace gateway {

/** The answer to one call: a result value, or an error value (a JSON string) that rejects it. */
struct Reply {
  bool ok;
  nlohmann::ordered_json value;
};

/** The first name that `names` holds twice, if any. The command table does not compile with one:
 *  a second entry of a name would never be reached, since the first answers every call. */
constexpr std::optional<std::string_view> repeated_name(std::span<const std::string_view> names) {
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (names[j] == names[i])
        return names[i];
  return std::nullopt;
}

/** Runs one of the application's own commands. No value when `name` is not one of them; the
 *  caller then answers the shell's "Command NAME not found". Never throws. */
std::optional<Reply> dispatch_command(std::string_view name, const nlohmann::json &args) noexcept;

/** {"path", "dossier"}, in this order. */
nlohmann::ordered_json saved_backup_to_json(const commands::SavedBackup &saved);

/** {"path", "opened"}, in this order. */
nlohmann::ordered_json saved_report_to_json(const commands::SavedReport &saved);

} // namespace gateway
