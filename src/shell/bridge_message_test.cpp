/*
 * Checks parse_bridge_message from both sides: well-formed messages must give back their name and
 * arguments, and the others must give nothing. Both tables use the same token, and each row is
 * traced so that a failure names its case.
 */
#include "shell/bridge_message.hpp"

#include <gtest/gtest.h>

namespace {

constexpr const char *token = "3f9a0c";

TEST(BridgeMessage, TakesTheNameAndTheArgumentsOfTheBridgeScriptsMessages) {
  struct Case {
    const char *name, *text, *expected_name, *expected_args;
  };
  const Case cases[] = {
      {"with arguments", R"({"token":"3f9a0c","name":"save_backup","args":{"contenu":"é"}})",
       "save_backup", R"({"contenu":"é"})"},
      {"without arguments", R"({"token":"3f9a0c","name":"open_backup_folder"})",
       "open_backup_folder", "{}"},
      // The gateway and the plug-ins judge the arguments; a number too large for 64 bits is
      // still a number.
      {"arguments of another type", R"({"token":"3f9a0c","name":"x","args":[1]})", "x", "[1]"},
      {"a huge number", R"({"token":"3f9a0c","name":"x","args":{"rid":123456789012345678901234}})",
       "x", R"({"rid":1.2345678901234568e+23})"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto call = shell::parse_bridge_message(c.text, token);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->name, c.expected_name);
    // Compared as parsed values, so spacing and number spelling do not matter.
    // 123456789012345678901234 exceeds 64 bits, is read as a double and equals
    // 1.2345678901234568e+23.
    EXPECT_EQ(call->args, nlohmann::json::parse(c.expected_args));
  }
}

TEST(BridgeMessage, RefusesEveryOtherMessageWithoutThrowing) {
  // 18446744073709551616 is one past the largest unsigned 64-bit value, so it is read as a double.
  // The row with 1e999 has the right token and name, but the number overflows a double and the
  // whole text fails to parse.
  const char *const texts[] = {
      R"({"name":"x","token":5})",
      R"({"name":"x","token":null})",
      R"({"name":"x","token":["3f9a0c"]})",
      R"({"name":"x","token":{"value":"3f9a0c"}})",
      R"({"name":"x","token":18446744073709551616})",
      R"({"name":"x"})",
      R"({"name":"x","token":"devine"})",
      R"({"token":"3f9a0c"})",
      R"({"token":"3f9a0c","name":5})",
      R"({"token":"3f9a0c","name":null})",
      R"({"token":"3f9a0c","name":["x"]})",
      R"({"token":"3f9a0c","name":{"x":1}})",
      R"({"token":"3f9a0c","name":"x","args":1e999})",
      R"([{"token":"3f9a0c","name":"x"}])",
      R"([])",
      R"("texte")",
      "5",
      "null",
      "true",
      "",
      "{",
      "pas du JSON",
  };
  for (const char *text : texts) {
    SCOPED_TRACE(text);
    // The function is noexcept, so an escaping exception would end the test program, not just this
    // case.
    EXPECT_FALSE(shell::parse_bridge_message(text, token));
  }
}

TEST(BridgeMessage, RefusesEverythingWhenTheHostHasNoToken) {
  EXPECT_FALSE(shell::parse_bridge_message(R"({"token":"","name":"x"})", ""));
}

} // namespace
