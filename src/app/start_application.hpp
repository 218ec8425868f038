#pragma once

namespace app {

/** Assembles the window-shell application, builds the context on its own thread and runs the
 *  event loop until the window closes. Ends the process with 101 on a start-up failure. */
void start_application();

} // namespace app
