#pragma once
// The plug-ins registered with the window shell, in the order of registration. CMake links one
// of two definitions: updater_plugins.cpp when the update library is part of the build,
// placeholder_plugins.cpp otherwise.
#include <memory>
#include <vector>

#include "plugin.hpp"

namespace app {

std::vector<std::unique_ptr<plugin::Plugin>> shell_plugins();

} // namespace app
