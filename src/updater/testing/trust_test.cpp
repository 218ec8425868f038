// The test executable's update servers are loopback servers whose certificate comes from a CA
// made at build time: that CA alone is trusted.
#include "updater/trust.hpp"

namespace updater {

std::optional<std::filesystem::path> trusted_authority() { return QUOREL_UPDATER_TEST_CA; }

} // namespace updater
