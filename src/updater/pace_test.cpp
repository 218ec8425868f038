// The pace rule on made-up timelines: no clock, no network.
#include "updater/pace.hpp"

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace updater {
namespace {

using namespace std::chrono_literals;
using Clock = PaceWatch::Clock;

// The first second (from the start) at which the watch, asked every `step` as the transfers ask
// it, gives up a download that has received `received(t)` bytes after t seconds; nothing when it
// keeps it for `horizon` seconds.
std::optional<double> given_up_at(const std::function<std::uint64_t(double)> &received,
                                  double horizon, std::chrono::milliseconds step = 1000ms) {
  const auto start = Clock::time_point{} + 1000h;
  PaceWatch watch(DownloadPace{}, start);
  for (auto elapsed = step; elapsed <= std::chrono::duration<double>(horizon); elapsed += step) {
    const double t = std::chrono::duration<double>(elapsed).count();
    if (watch.too_slow(start + elapsed, received(t)))
      return t;
  }
  return std::nullopt;
}

TEST(PaceWatch, KeepsASlowLinkAndGivesUpWhatCannotFinish) {
  struct Case {
    const char *name;
    std::function<std::uint64_t(double)> received;
    std::optional<double> earliest, latest; // nothing: kept for an hour
  };
  const auto bytes = [](double value) { return static_cast<std::uint64_t>(value); };
  const Case cases[] = {
      {"a 2 kB/s link", [&](double t) { return bytes(2048 * t); }, {}, {}},
      // Its speed comes and goes: 16 kB in bursts every 45 s, some 360 B/s on average.
      {"a link that sends in bursts",
       [&](double t) { return bytes(16'384 * (1 + static_cast<int>(t / 45))); },
       {},
       {}},
      {"just above the minimum", [&](double t) { return bytes(260 * t); }, {}, {}},
      {"the trickle of 4 B/s", [&](double t) { return bytes(4 * t); }, 60, 62},
      {"nothing after the headers", [](double) { return std::uint64_t{0}; }, 60, 62},
      // Fast for five minutes, then silent: the minute before the stall still counts.
      {"a 2 kB/s link that stalls after 300 s",
       [&](double t) { return bytes(2048 * std::min(t, 300.0)); }, 300 + 52, 300 + 62},
      // A burst that lifts the speed of the moment, but not the average, now and then.
      {"1.3 kB every 50 s", [&](double t) { return bytes(1300 * (1 + static_cast<int>(t / 50))); },
       60, 62},
      {"just below the minimum", [&](double t) { return bytes(250 * t); }, 60, 62},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    for (auto step : {1000ms, 50ms}) {
      const auto at = given_up_at(c.received, 3600, step);
      if (!c.earliest) {
        EXPECT_FALSE(at) << "given up at " << *at << " s";
        continue;
      }
      ASSERT_TRUE(at);
      EXPECT_GE(*at, *c.earliest);
      EXPECT_LE(*at, *c.latest);
    }
  }
}

} // namespace
} // namespace updater
