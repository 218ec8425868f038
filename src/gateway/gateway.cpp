#include "gateway/gateway.hpp"

namespace gateway {

std::optional<Reply> dispatch_command(std::string_view, const nlohmann::json &) noexcept {
  return std::nullopt;
}

} // namespace gateway
