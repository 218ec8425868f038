#pragma once
// The messages that the page's bridge script posts to the host: one JSON object text,
// {"token": …, "name": …, "args": …}. Pure C++, so it is tested without a window.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace shell {

struct BridgeCall {
  std::string name;
  /** As the page sent them; an empty object when the message has none. */
  nlohmann::json args;
};

/** The call that `text` carries when it is a JSON object whose `token` is the text `token` (never
 *  empty) and whose `name` is a text; nothing for anything else, whatever its types: a message
 *  must never end the host. */
std::optional<BridgeCall> parse_bridge_message(std::string_view text,
                                               std::string_view token) noexcept;

} // namespace shell
