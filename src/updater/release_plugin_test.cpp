#include <gtest/gtest.h>

#include "updater/testing/fixtures.hpp"
#include "updater/testing/plugin_host.hpp"
#include "updater/updater.hpp"

namespace updater {
namespace {

using namespace updater::testing;
namespace fs = std::filesystem;

// The release plug-ins trust the system's certificate store only: a server whose certificate
// comes from the test CA is not an update server to them.
TEST(ReleasePlugin, DoesNotTrustTheTestCertificateAuthority) {
  TempDir root;
  write_file(root.path() / "agriculture.json", R"({"version":"9.0.0","platforms":{}})");
  LoopbackServer server(root.path());
  FakeHost host;
  host.config = {{"endpoints", {server.url("/agriculture.json")}},
                 {"pubkey", base64(read_file(fs::path(QUOREL_TEST_MATERIAL) / "release-test.pub"))},
                 {"windows", {{"installMode", "passive"}}}};
  auto plugin = make_updater_plugin();
  plugin->setup(host);
  EXPECT_EQ(call(*plugin, "check", nlohmann::json::object()),
            nlohmann::json::parse(R"({"err":"Serveur de mises à jour injoignable"})"));
}

} // namespace
} // namespace updater
