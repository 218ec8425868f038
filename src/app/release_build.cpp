// The release executable: no test hook is honoured.
#include "app/embedded.hpp"

#include <cstddef>

namespace app::data {
extern const unsigned char configuration[];
extern const std::size_t configuration_size;
} // namespace app::data

namespace app::embedded {

std::string_view configuration_document() {
  return {reinterpret_cast<const char *>(data::configuration), data::configuration_size};
}

bool is_test_build() { return false; }

bool automation_requested() { return false; }

} // namespace app::embedded
