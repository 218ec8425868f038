#pragma once
// Stand-ins registered while the update library is not part of the build: the grant stays
// routed, and the page gets a clear French refusal instead of a missing plug-in.
#include <memory>

#include "app/plugin.hpp"

namespace app {

std::unique_ptr<Plugin> make_placeholder_updater_plugin();
std::unique_ptr<Plugin> make_placeholder_process_plugin();

} // namespace app
