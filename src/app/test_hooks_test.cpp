// The release executable knows only the real weather services, whatever its environment says.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/test_hooks.hpp"

TEST(TestHooks, ReleaseBuildNamesNoWeatherEndpoints) {
  setenv("QUOREL_TEST_WEATHER",
         R"({"prevision":"http://127.0.0.1:1","geocodage":"http://127.0.0.1:2"})", 1);
  EXPECT_FALSE(app::test_hook_command("test_weather_endpoints").has_value());
  unsetenv("QUOREL_TEST_WEATHER");
}
