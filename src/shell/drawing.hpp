#pragma once

#include <filesystem>

namespace shell {

/**
 * Whether the machine has a GPU the web view can draw with: a render node ("renderD128", …) in
 * `devices` (the system's "/dev/dri"). Without one, painting the page's layers through GL runs on
 * Mesa's software rasteriser, several times slower than painting them on processor threads.
 */
bool has_render_node(const std::filesystem::path &devices);

} // namespace shell
