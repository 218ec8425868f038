#pragma once

#include <filesystem>

namespace shell {

/**
 * Whether the machine has a GPU the web view can draw with: a render node ("renderD128", …) in
 * `devices` (the system's "/dev/dri"). Without one, the web view's GL compositing runs on Mesa's
 * software rasteriser, which costs several times the processor time and memory of drawing
 * without compositing.
 */
bool has_render_node(const std::filesystem::path &devices);

} // namespace shell
