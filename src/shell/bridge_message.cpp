/*
 * Turns one message text from the page into a name with arguments, or into nothing when its shape
 * or token does not fit.
 */
#include "shell/bridge_message.hpp"

namespace shell {

std::optional<BridgeCall> parse_bridge_message(std::string_view text,
                                               std::string_view token) noexcept {
  // Runs inside a toolkit callback, where nothing may unwind.
  try {
    // A malformed text yields a discarded value instead of an exception, and is_object then
    // refuses it.
    const auto message = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (token.empty() || !message.is_object())
      return std::nullopt;
    const auto sent_token = message.find("token");
    const auto name = message.find("name");
    if (sent_token == message.end() || !sent_token->is_string() ||
        sent_token->get_ref<const std::string &>() != token || name == message.end() ||
        !name->is_string())
      return std::nullopt;
    const auto args = message.find("args");
    return BridgeCall{name->get<std::string>(),
                      args == message.end() ? nlohmann::json::object() : *args};
  } catch (...) {
    // Reached, for instance, when memory runs out.
    return std::nullopt;
  }
}

} // namespace shell
