#pragma once
// The slowest a package download may go before it is given up, shared by the libcurl and WinHTTP
// transfers. What counts is the average over a sliding window, not the speed of the moment: a
// server that sends a burst now and then, or a trickle of bytes, must not keep a download open
// for hours, while a real slow link, whose speed comes and goes, finishes.
#include <chrono>
#include <cstdint>
#include <deque>

namespace updater {

/** A download is given up once it has received fewer than `min_bytes_per_second` on average over
 *  the last `window` (counted from the start of the request, headers included). */
struct DownloadPace {
  // 256 B/s is an eighth of the slowest link the program is meant for (2 kB/s): a minute at an
  // eighth of its speed does not break such a link, and a 2 MB package held at that minimum
  // still ends within about 2 hours 20 minutes. A trickling server is given up a minute
  // after it slows down (a silent one sooner, at the transfer's silence limit).
  std::uint64_t min_bytes_per_second = 256;
  std::chrono::milliseconds window{60'000};
};

/** Watches one download against a DownloadPace. */
class PaceWatch {
public:
  using Clock = std::chrono::steady_clock;

  PaceWatch(DownloadPace pace, Clock::time_point start) : pace_(pace) {
    samples_.push_back({start, 0});
  }

  /** Whether the download, `received` bytes at `now` (never fewer than at an earlier call), has
   *  gone too slow. */
  bool too_slow(Clock::time_point now, std::uint64_t received) {
    // Samples at least a 32nd of the window apart: a few dozen at most, and the window measured
    // is at most that much longer than asked.
    if (now - samples_.back().at >= pace_.window / 32)
      samples_.push_back({now, received});
    // The front becomes the newest sample at least a window old.
    while (samples_.size() > 1 && now - samples_[1].at >= pace_.window)
      samples_.pop_front();
    const auto span = now - samples_.front().at;
    if (span < pace_.window)
      return false;
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
    return (received - samples_.front().received) * 1000 <
           pace_.min_bytes_per_second * static_cast<std::uint64_t>(milliseconds);
  }

private:
  struct Sample {
    Clock::time_point at;
    std::uint64_t received;
  };
  DownloadPace pace_;
  std::deque<Sample> samples_;
};

} // namespace updater
