#pragma once
// Data files compiled into the executable at build time (see src/app/CMakeLists.txt).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace app::embedded {

/** config/quorel.json for the release executable; the test executable's own variant. */
std::string_view configuration_document();
/** True only in the test executable, which alone honours the test hooks. */
bool is_test_build();
/** True only in the test executable started with "--automation", as WebKitWebDriver starts it:
 *  the release executable defines no command-line options. */
bool automation_requested();
/** config/grant.json. */
std::string_view grant_document();

struct IconImage {
  int size; // square, in pixels
  std::span<const std::uint8_t> png;
};
/** The window icons of icons/, as PNG files. */
std::vector<IconImage> window_icons();

} // namespace app::embedded
