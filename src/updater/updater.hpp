#pragma once
// The update, process and resources plug-ins of the window shell.
#include <memory>

#include "plugin.hpp"

namespace updater {

/** "updater": check (the release manifest) and download_and_install (signed package). */
std::unique_ptr<plugin::Plugin> make_updater_plugin();

/** "process": restart (starts the installed executable anew, then ends the main loop). */
std::unique_ptr<plugin::Plugin> make_process_plugin();

/** "resources": close frees an update offer that the page no longer needs; those offers are the
 *  only resources this application hands out. */
std::unique_ptr<plugin::Plugin> make_resources_plugin();

} // namespace updater
