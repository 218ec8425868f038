#pragma once
// The update and process plug-ins of the window shell.
#include <cstdint>
#include <memory>

#include "app/plugin.hpp"

namespace updater {

/** "updater": check (the release manifest) and download_and_install (signed package). */
std::unique_ptr<app::Plugin> make_updater_plugin();

/** "process": restart (starts the installed executable anew, then ends the main loop). */
std::unique_ptr<app::Plugin> make_process_plugin();

/** Frees the pending update that check answered with this resource id (the page's
 *  "plugin:resources|close"). False when no update holds that id. Any thread. */
bool close_resource(std::int64_t rid);

} // namespace updater
