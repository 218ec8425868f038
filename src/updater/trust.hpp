#pragma once
// Which certificate authorities the update transfers trust. The release library links
// trust_release.cpp (the system's store); the test library links testing/trust_test.cpp.
#include <filesystem>
#include <optional>

namespace updater {

/** A CA file trusted instead of the system's store; nothing: the system's store. */
std::optional<std::filesystem::path> trusted_authority();

} // namespace updater
