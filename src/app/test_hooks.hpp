#pragma once
// What only the test executable answers, so that end-to-end tests can stand loopback servers in
// for the outside services that the page itself reaches.
#include <optional>
#include <string_view>

#include "gateway/gateway.hpp"

namespace app {

/** "test_weather_endpoints": the weather services' base addresses named by QUOREL_TEST_WEATHER,
 *  a JSON object {"prevision": …, "geocodage": …}. No value (the caller answers "not found")
 *  for any other name, in the release executable, or when the variable is not set. */
std::optional<gateway::Reply> test_hook_command(std::string_view name);

} // namespace app
