#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gateway {

/** The answer to one call: a result value, or an error value (a JSON string) that rejects it. */
struct Reply {
  bool ok;
  nlohmann::ordered_json value;
};

/** Runs one of the application's own commands. No value when `name` is not one of them; the
 *  caller then answers the shell's "Command NAME not found". Never throws. */
std::optional<Reply> dispatch_command(std::string_view name, const nlohmann::json &args) noexcept;

} // namespace gateway
