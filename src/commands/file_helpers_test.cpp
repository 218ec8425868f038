/*
 * Checks the exact wording of exit statuses and of the clock error, which reaches callers without
 * a prefix.
 */
#include "commands/file_helpers.hpp"

#include <gtest/gtest.h>

#include "platform/testing.hpp"

namespace {

TEST(ExitStatusText, DecimalHexadecimalOrSignal) {
  struct Case {
    platform::ExitStatus status;
    const char *expected;
  };
  // 0x7fffffff and 0x80000000 are neighbours: the first is the largest code shown in decimal, the
  // second the smallest in hexadecimal.
  const Case cases[] = {
      {{1, 0}, "exit code: 1"},
      {{255, 0}, "exit code: 255"},
      {{0x7fffffffu, 0}, "exit code: 2147483647"},
      {{0x80000000u, 0}, "exit code: 0x80000000"},
      {{0xc0000005u, 0}, "exit code: 0xc0000005"},
      {{0, 9}, "signal: 9"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(commands::exit_status_text(c.status), c.expected);
}

TEST(Timestamp, ClockBefore1970GivesThePlainClockText) {
  platform::testing::PinnedClock clock(-1);
  const auto stamp = commands::timestamp();
  ASSERT_FALSE(stamp.ok());
  EXPECT_EQ(stamp.error(), "second time provided was later than self");
}

} // namespace
