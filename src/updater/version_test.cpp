/*
 * Checks parsing and ordering through two tables: version pairs, parsed and then compared in both
 * directions, and strings the parser must refuse.
 */
#include "updater/version.hpp"

#include <gtest/gtest.h>

namespace updater {
namespace {

int order(const char *a, const char *b) {
  auto left = parse_version(a), right = parse_version(b);
  EXPECT_TRUE(left && right) << a << " / " << b;
  return compare_versions(*left, *right);
}

TEST(CompareVersions, OrdersAsSemanticVersions) {
  struct Case {
    const char *a, *b;
    // Matched exactly, so a comparison must return -1, 0 or 1 here, though the header promises
    // only a sign.
    int expected;
  };
  const Case cases[] = {
      {"2.1.6", "2.1.5", 1},
      {"2.1.5", "2.1.5", 0},
      {"2.1.4", "2.1.5", -1},
      {"2.1.10", "2.1.9", 1}, // numbers, not text
      {"2.10.0", "2.9.99", 1},
      {"3.0.0", "2.99.99", 1},
      {"2.1.6-beta.1", "2.1.5", 1},
      {"2.1.6-beta.1", "2.1.6", -1}, // a pre-release comes before its release
      {"2.1.6-alpha", "2.1.6-alpha.1", -1},
      {"2.1.6-alpha.beta", "2.1.6-alpha.1", 1}, // alphanumeric after numeric
      {"2.1.6-beta.2", "2.1.6-beta.11", -1},
      {"2.1.6-rc.1", "2.1.6-beta.11", 1},
      {"2.1.5+build.7", "2.1.5", 0}, // build metadata is ignored
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(order(c.a, c.b), c.expected);
    // Swapping the arguments must flip the sign: 2.1.4 against 2.1.5 gives -1, the reverse 1.
    EXPECT_EQ(order(c.b, c.a), -c.expected);
  }
}

TEST(ParseVersion, RefusesWhatIsNotAVersion) {
  // The last entry's major number exceeds the 64-bit maximum, 18446744073709551615, so overflow
  // must be refused rather than wrapped.
  for (const char *text :
       {"", "2.1", "2.1.5.1", "v2.1.6", "02.1.5", "2.1.-5", "2.1.5-", "2.1.5-01", "2.1.5+",
        "2.1.5-be ta", " 2.1.5", "2.1.x", "99999999999999999999.0.0"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_version(text));
  }
}

} // namespace
} // namespace updater
