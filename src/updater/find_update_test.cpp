// Finding a release through the two endpoints; the same on Linux (libcurl) and Windows (WinHTTP).
#include "updater/update_flow.hpp"

#include <gtest/gtest.h>

#include "updater/testing/fixtures.hpp"

namespace updater {
namespace {

using namespace updater::testing;

// The version taken as installed: against it the fixture's manifests are newer (2.1.6), equal
// (2.1.5) and older (2.0.9).
const Version kRunning = *parse_version("2.1.5");

// Lists a single package, under the platform the test runs on, so the same manifest is usable on
// both systems.
std::string manifest_text(const std::string &version, const std::string &url,
                          const std::string &signature) {
  nlohmann::json manifest = {
      {"version", version},
      {"notes", "Nouveaux rapports"},
      {"pub_date", "2026-12-01T08:00:00Z"},
      {"platforms", {{current_platform(), {{"url", url}, {"signature", signature}}}}}};
  return manifest.dump();
}

// Two loopback servers share one folder of manifests, the second over plain HTTP. root_ is
// declared first because both servers are built from its path, and it is destroyed after them.
class FindUpdateTest : public ::testing::Test {
protected:
  void SetUp() override {
    write_file(root_.path() / "nouvelle.json",
               manifest_text("2.1.6", "https://example.org/p", "c2ln"));
    write_file(root_.path() / "meme.json", manifest_text("2.1.5", "https://example.org/p", "c2ln"));
    write_file(root_.path() / "ancienne.json",
               manifest_text("2.0.9", "https://example.org/p", "c2ln"));
    // Picks a platform other than the current one: on linux-x86_64 the manifest offers only
    // windows-x86_64, anywhere else only linux-x86_64. It is well formed and newer, so the missing
    // package is its one defect.
    const std::string other =
        current_platform() == "linux-x86_64" ? "windows-x86_64" : "linux-x86_64";
    write_file(root_.path() / "autre-plateforme.json",
               R"({"version":"2.1.6","platforms":{")" + other +
                   R"(":{"url":"https://e.org/s.msi","signature":"c2ln"}}})");
    write_file(root_.path() / "illisible.json", "<html>Page introuvable</html>");
  }
  // The query makes the loopback server answer with a redirect to the target, which is a full URL
  // and may belong to the other server.
  std::string redirect_to(const std::string &target) const {
    return server_.url("/nouvelle.json?redirect=" + target);
  }
  std::string dead() const {
    return "https://127.0.0.1:" + std::to_string(dead_port()) + "/m.json";
  }
  TempDir root_;
  LoopbackServer server_{root_.path()};
  LoopbackServer plain_{root_.path(), /*plain=*/true};
};

TEST_F(FindUpdateTest, TriesTheSecondEndpointWhenTheFirstFails) {
  struct Case {
    const char *name;
    std::string first;
  };
  // Each first endpoint fails at a later stage than the one before: connection, HTTP status,
  // parsing, choice of package. The 503 case names a good manifest, so only its status can rule it
  // out.
  const Case cases[] = {
      {"no answer", dead()},
      {"HTTP error", server_.url("/absent.json")},
      {"server error", server_.url("/nouvelle.json?status=503")},
      {"not JSON", server_.url("/illisible.json")},
      {"nothing for this platform", server_.url("/autre-plateforme.json")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto found = find_update(test_settings({c.first, server_.url("/nouvelle.json")}), kRunning);
    ASSERT_TRUE(found.ok()) << found.error();
    // Two separate checks: ok() says that a usable manifest was read, and the value inside is
    // present only when it offers an update.
    ASSERT_TRUE(found.value());
    EXPECT_EQ(found.value()->version_text, "2.1.6");
    EXPECT_EQ(found.value()->notes, "Nouveaux rapports");
  }
}

TEST_F(FindUpdateTest, FollowsRedirectsThatStayOnHttps) {
  // There is a single endpoint, so version 2.1.6 can only have come through the redirect.
  auto found = find_update(test_settings({redirect_to(server_.url("/nouvelle.json"))}), kRunning);
  ASSERT_TRUE(found.ok()) << found.error();
  ASSERT_TRUE(found.value());
  EXPECT_EQ(found.value()->version_text, "2.1.6");
}

TEST_F(FindUpdateTest, OffersNothingUnlessTheReleaseIsNewer) {
  for (const char *path : {"/meme.json", "/ancienne.json"}) {
    SCOPED_TRACE(path);
    // The second endpoint offers 2.1.6. Had the search gone on after an equal or older release, a
    // value would be found here.
    auto found =
        find_update(test_settings({server_.url(path), server_.url("/nouvelle.json")}), kRunning);
    ASSERT_TRUE(found.ok()) << found.error();
    EXPECT_FALSE(found.value()); // the first usable manifest decides
  }
}

TEST_F(FindUpdateTest, SaysWhyWhenNoEndpointServesAManifest) {
  struct Case {
    const char *name;
    std::vector<std::string> endpoints;
    bool trust_test_ca;
    std::string expected;
  };
  // When one endpoint is dead and the other serves an unusable manifest, the manifest's fault is
  // reported, whether the dead one comes first or last. Failures of trust, a redirect to plain
  // HTTP included, read the same as a server that does not answer.
  const Case cases[] = {
      {"neither answers", {dead(), dead()}, true, "Serveur de mises à jour injoignable"},
      {"an answer that is not JSON",
       {dead(), server_.url("/illisible.json")},
       true,
       "Manifeste de mise à jour illisible"},
      {"nothing for this platform",
       {server_.url("/autre-plateforme.json"), dead()},
       true,
       "Manifeste de mise à jour illisible : aucun paquet pour " + std::string(current_platform())},
      {"certificate not trusted",
       {server_.url("/nouvelle.json")},
       false,
       "Serveur de mises à jour injoignable"},
      {"redirected to plain HTTP",
       {redirect_to(plain_.url("/nouvelle.json"))},
       true,
       "Serveur de mises à jour injoignable"},
      {"host name not in the certificate",
       {"https://localhost:" + std::to_string(server_.port()) + "/nouvelle.json"},
       true,
       "Serveur de mises à jour injoignable"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = test_settings(c.endpoints);
    // Without the test authority the loopback server's certificate has no trusted issuer, although
    // the manifest behind it is good.
    if (!c.trust_test_ca)
      settings.transfer.ca_file.reset();
    auto found = find_update(settings, kRunning);
    ASSERT_FALSE(found.ok());
    EXPECT_EQ(found.error(), c.expected);
  }
}

TEST(ReadSettings, AcceptsTheConfigurationEntryAndRefusesInsecureOnes) {
  auto settings = read_settings(nlohmann::json::parse(
      R"({"endpoints":["https://a.example/m.json","https://b.example/m.json"],"pubkey":"cGs=",
          "windows":{"installMode":"quiet"}})"));
  ASSERT_TRUE(settings.ok()) << settings.error();
  EXPECT_EQ(settings.value().endpoints.size(), 2u);
  EXPECT_EQ(settings.value().install_mode, "quiet");
  // The configuration entry sets no certificate file; the tests that need one get it from
  // test_settings.
  EXPECT_FALSE(settings.value().transfer.ca_file);
  // In turn: no object at all, no endpoint, an endpoint on plain HTTP, no public key, and an
  // install mode of "x". All share one message, so the trace is what tells which entry failed.
  for (const char *entry :
       {R"(null)", R"({"endpoints":[],"pubkey":"cGs="})",
        R"({"endpoints":["http://a.example/m.json"],"pubkey":"cGs="})",
        R"({"endpoints":["https://a.example/m.json"]})",
        R"({"endpoints":["https://a"],"pubkey":"cGs=","windows":{"installMode":"x"}})"}) {
    SCOPED_TRACE(entry);
    auto refused = read_settings(nlohmann::json::parse(entry));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Configuration des mises à jour invalide");
  }
}

} // namespace
} // namespace updater
