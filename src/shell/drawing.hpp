#pragma once

#include <filesystem>

namespace shell {

/**
 * Whether the machine has a GPU the web view can draw with: a render node ("renderD128", …) in
 * `devices` (the system's "/dev/dri"). Without one, painting the page's layers through GL runs on
 * Mesa's software rasteriser, several times slower than painting them on processor threads.
 *
 * The shell then asks the web view to paint on processor threads, a choice WebKitGTK 2.50 does
 * not make by itself. This can go, with its call and the variable it sets, once the web view
 * makes that choice on its own when it finds no render node: on a machine without one,
 * `bench/window.mjs` then gives the same figures for a build without the call as with it.
 */
bool has_render_node(const std::filesystem::path &devices);

} // namespace shell
