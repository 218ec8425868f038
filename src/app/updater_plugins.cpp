/*
 * Creates the shell's plug-ins in registration order: updater, process, then resources. The caller
 * takes ownership of each one.
 */
#include "app/plugins.hpp"

#include "updater/updater.hpp"

namespace app {

std::vector<std::unique_ptr<plugin::Plugin>> shell_plugins() {
  std::vector<std::unique_ptr<plugin::Plugin>> plugins;
  plugins.push_back(updater::make_updater_plugin());
  plugins.push_back(updater::make_process_plugin());
  plugins.push_back(updater::make_resources_plugin());
  return plugins;
}

} // namespace app
