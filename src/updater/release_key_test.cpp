#include <gtest/gtest.h>

#include "updater/minisign.hpp"
#include "updater/testing/fixtures.hpp"
#include "updater/update_flow.hpp"

namespace updater {
namespace {

using namespace updater::testing;

// A release whose configuration carries another key would refuse every future update.
TEST(ReleaseConfiguration, VerifiesUpdatesWithTheProductKey) {
  auto config = nlohmann::json::parse(read_file(QUOREL_RELEASE_CONFIG), nullptr, false);
  ASSERT_TRUE(config.is_object());
  auto settings = read_settings(config["plugins"]["updater"]);
  ASSERT_TRUE(settings.ok()) << settings.error();
  EXPECT_EQ(settings.value().endpoints.size(), 2u);
  EXPECT_TRUE(parse_public_key(settings.value().pubkey).ok());
  EXPECT_EQ(settings.value().pubkey, base64(read_file(QUOREL_RELEASE_KEY)));
}

} // namespace
} // namespace updater
