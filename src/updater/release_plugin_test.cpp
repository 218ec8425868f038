#include <future>

#include <gtest/gtest.h>

#include "updater/testing/fixtures.hpp"
#include "updater/updater.hpp"

namespace updater {
namespace {

using namespace updater::testing;

class ReleaseHost final : public plugin::Host {
public:
  nlohmann::json config;
  const nlohmann::json &plugin_config(std::string_view) const override { return config; }
  void send_to_channel(std::int64_t, nlohmann::json) override {}
  void request_quit() override {}
  std::filesystem::path executable() const override { return "/nonexistent/tivoro-quorel"; }
};

// The release plug-ins trust the system's certificate store only: a server whose certificate
// comes from the test CA is not an update server to them.
TEST(ReleasePlugin, DoesNotTrustTheTestCertificateAuthority) {
  TempDir root;
  write_file(root.path() / "agriculture.json", R"({"version":"9.0.0","platforms":{}})");
  LoopbackServer server(root.path());
  ReleaseHost host;
  host.config = {{"endpoints", {server.url("/agriculture.json")}},
                 {"pubkey", TestKey().pubkey()},
                 {"windows", {{"installMode", "passive"}}}};
  auto plugin = make_updater_plugin();
  plugin->setup(host);
  std::promise<nlohmann::json> answer;
  plugin->invoke("check", nlohmann::json::object(),
                 {[&](nlohmann::json value) {
                    answer.set_value({{"ok", value}});
                  },
                  [&](std::string text) {
                    answer.set_value({{"err", text}});
                  }});
  EXPECT_EQ(answer.get_future().get(),
            nlohmann::json::parse(R"({"err":"Serveur de mises à jour injoignable"})"));
}

} // namespace
} // namespace updater
