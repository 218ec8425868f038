/*
 * Checks the render node search on temporary folders, where ordinary files can stand in for
 * devices because only names are compared.
 */
#include "shell/drawing.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>

#include <stdlib.h>

namespace {

// Each table case gets a fresh folder, removed with its contents at the end of the iteration.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/quorel-dri-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
};

TEST(HasRenderNode, FindsARenderNodeAmongTheDeviceFiles) {
  const struct {
    std::initializer_list<const char *> entries;
    bool expected;
  } cases[] = {
      {{"card0", "renderD128"}, true},
      {{"renderD129"}, true},
      {{"card0"}, false}, // a display controller alone draws nothing
      {{}, false},
  };
  for (const auto &c : cases) {
    TempFolder dri;
    for (const char *name : c.entries)
      std::ofstream(dri.path / name).put('\0');
    EXPECT_EQ(shell::has_render_node(dri.path), c.expected)
        << testing::PrintToString(std::vector<std::string>(c.entries.begin(), c.entries.end()));
  }
}

TEST(HasRenderNode, AMissingDeviceFolderMeansNoGpu) {
  TempFolder parent;
  // "dri" is never created inside the parent, so opening the folder fails.
  EXPECT_FALSE(shell::has_render_node(parent.path / "dri"));
}

} // namespace
