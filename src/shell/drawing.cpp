/*
 * Looks for a render node by file name alone, opening no device.
 */
#include "shell/drawing.hpp"

namespace shell {

bool has_render_node(const std::filesystem::path &devices) {
  std::error_code error;
  // A missing or unreadable folder sets `error`, which yields false.
  for (std::filesystem::directory_iterator it(devices, error), end; !error && it != end;
       it.increment(error))
    if (it->path().filename().string().starts_with("renderD"))
      return true;
  return false;
}

} // namespace shell
