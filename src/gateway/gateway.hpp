#pragma once
#include <optional>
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

/** Runs one of the application's own commands. No value when `name` is not one of them; the
 *  caller then answers the shell's "Command NAME not found". Never throws. */
std::optional<Reply> dispatch_command(std::string_view name, const nlohmann::json &args) noexcept;

/** {"path", "dossier"}, in this order. */
nlohmann::ordered_json saved_backup_to_json(const commands::SavedBackup &saved);

/** {"path", "opened"}, in this order. */
nlohmann::ordered_json saved_report_to_json(const commands::SavedReport &saved);

} // namespace gateway
