/*
 * Names no CA file, so the caller gets an empty optional.
 */
#include "updater/trust.hpp"

namespace updater {

std::optional<std::filesystem::path> trusted_authority() { return std::nullopt; }

} // namespace updater
