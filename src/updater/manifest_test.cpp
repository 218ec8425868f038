/*
 * Runs parse_manifest on literal manifests: a full one, one with only the required parts, and a
 * table of refused ones. Refusals are compared as whole texts, since the user-facing message is
 * the only thing that tells one failed check from another.
 */
#include "updater/manifest.hpp"

#include <gtest/gtest.h>

namespace updater {
namespace {

TEST(ParseManifest, ReadsThePlatformEntry) {
  auto manifest = parse_manifest(R"({"version":"2.1.6","notes":"Corrections des rapports",
    "pub_date":"2026-12-01T08:00:00Z","platforms":{
    "linux-x86_64":{"url":"https://example.org/tivoro-quorel","signature":"c2ln"},
    "windows-x86_64":{"url":"https://example.org/setup.msi","signature":"d2lu"}}})",
                                 "windows-x86_64");
  // ASSERT, not EXPECT: the lines after it read value(), which needs a successful result.
  ASSERT_TRUE(manifest.ok()) << manifest.error();
  EXPECT_EQ(manifest.value().version_text, "2.1.6");
  EXPECT_EQ(manifest.value().notes, "Corrections des rapports");
  EXPECT_EQ(manifest.value().pub_date, "2026-12-01T08:00:00Z");
  ASSERT_TRUE(manifest.value().package);
  EXPECT_EQ(manifest.value().package->url, "https://example.org/setup.msi");
  EXPECT_EQ(manifest.value().package->signature, "d2lu");
}

TEST(ParseManifest, OptionalPartsMayBeAbsent) {
  // platforms must be an object but may be empty: the parse succeeds and package stays unset.
  auto manifest = parse_manifest(R"({"version":"2.1.6","platforms":{}})", "linux-x86_64");
  ASSERT_TRUE(manifest.ok()) << manifest.error();
  EXPECT_FALSE(manifest.value().notes);
  EXPECT_FALSE(manifest.value().pub_date);
  EXPECT_FALSE(manifest.value().package);
}

TEST(ParseManifest, RefusesUnusableManifests) {
  struct Case {
    const char *name, *text, *expected;
  };
  // Each text passes the checks that come before the one it is meant to fail. The plain http entry
  // has a signature and the unsigned entry has an https address, so the message can only come from
  // the intended check. "[1]" is valid JSON, which separates it from the HTML page.
  const Case cases[] = {
      {"not JSON", "<html>404</html>", "Manifeste de mise à jour illisible"},
      {"not an object", "[1]", "Manifeste de mise à jour illisible : un objet JSON est attendu"},
      {"no version", R"({"platforms":{}})", "Manifeste de mise à jour illisible : version absente"},
      {"bad version", R"({"version":"2.1","platforms":{}})",
       "Manifeste de mise à jour illisible : version « 2.1 » non reconnue"},
      {"no platforms", R"({"version":"2.1.6"})",
       "Manifeste de mise à jour illisible : plateformes absentes"},
      {"plain http package", R"({"version":"2.1.6","platforms":{"linux-x86_64":
        {"url":"http://example.org/p","signature":"c2ln"}}})",
       "Manifeste de mise à jour illisible : adresse https du paquet linux-x86_64 absente"},
      {"no signature", R"({"version":"2.1.6","platforms":{"linux-x86_64":
        {"url":"https://example.org/p"}}})",
       "Manifeste de mise à jour illisible : signature du paquet linux-x86_64 absente"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto manifest = parse_manifest(c.text, "linux-x86_64");
    ASSERT_FALSE(manifest.ok());
    EXPECT_EQ(manifest.error(), c.expected);
  }
}

} // namespace
} // namespace updater
