// The test executable: it alone honours the test hooks of the context builder.
#include "app/embedded.hpp"

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>

namespace app::data {
extern const unsigned char configuration[];
extern const std::size_t configuration_size;
} // namespace app::data

namespace app::embedded {

std::string_view configuration_document() {
  return {reinterpret_cast<const char *>(data::configuration), data::configuration_size};
}

bool is_test_build() { return true; }

// The program's arguments, without a change to its entry point, which takes none.
bool automation_requested() {
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(cmdline)),
                        std::istreambuf_iterator<char>());
  std::string_view rest(all);
  for (auto end = rest.find('\0'); end != std::string_view::npos; end = rest.find('\0')) {
    if (rest.substr(0, end) == "--automation")
      return true;
    rest.remove_prefix(end + 1);
  }
  return false;
}

} // namespace app::embedded
