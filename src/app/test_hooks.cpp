/*
 * Answers one extra command, in test builds only, with the two endpoints given in the environment.
 * No value lets the caller try its own commands, while a malformed setting gets an error reply.
 */
#include "app/test_hooks.hpp"

#include <cstdlib>

#include "app/embedded.hpp"

namespace app {

std::optional<gateway::Reply> test_hook_command(std::string_view name) {
  if (!embedded::is_test_build() || name != "test_weather_endpoints")
    return std::nullopt;
  const char *endpoints = std::getenv("QUOREL_TEST_WEATHER");
  if (!endpoints)
    return std::nullopt;
  // With exceptions off, bad JSON yields a discarded value, which is not an object. That test
  // comes first because value() throws on anything else.
  const auto given = nlohmann::json::parse(endpoints, nullptr, false);
  if (!given.is_object() || !given.value("prevision", nlohmann::json()).is_string() ||
      !given.value("geocodage", nlohmann::json()).is_string())
    return gateway::Reply{false, "QUOREL_TEST_WEATHER must name \"prevision\" and \"geocodage\""};
  return gateway::Reply{true, nlohmann::ordered_json{{"prevision", given["prevision"]},
                                                     {"geocodage", given["geocodage"]}}};
}

} // namespace app
