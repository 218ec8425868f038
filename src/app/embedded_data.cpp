/*
 * Exposes the embedded grant and the three PNG icons as views over byte arrays with separate
 * sizes. Nothing is copied, and the arrays have static storage, so the views stay valid until the
 * process ends.
 */
#include "app/embedded.hpp"

#include <cstddef>

namespace app::data {
extern const unsigned char grant[];
extern const std::size_t grant_size;
extern const unsigned char icon_32[], icon_128[], icon_256[];
extern const std::size_t icon_32_size, icon_128_size, icon_256_size;
} // namespace app::data

namespace app::embedded {

std::string_view grant_document() {
  return {reinterpret_cast<const char *>(data::grant), data::grant_size};
}

std::vector<IconImage> window_icons() {
  return {{32, {data::icon_32, data::icon_32_size}},
          {128, {data::icon_128, data::icon_128_size}},
          {256, {data::icon_256, data::icon_256_size}}};
}

} // namespace app::embedded
