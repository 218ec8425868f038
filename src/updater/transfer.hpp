#pragma once
// HTTPS transfers for the updater: https only (redirects included), certificate and host name
// always checked, bounded in time, pace and size, abortable from another thread.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "result.hpp"
#include "updater/pace.hpp"

namespace updater {

struct TransferOptions {
  /** Trust only this CA file instead of the system's store (test builds only). */
  std::optional<std::filesystem::path> ca_file;
  long connect_timeout_seconds = 10;
  /** A server that sends nothing for this long is given up ("délai dépassé"). */
  long silence_seconds = 30;
  /** The slowest a download may go (tests make it short). */
  DownloadPace pace;
  /** Set from another thread to abort the transfer. */
  const std::atomic<bool> *cancelled = nullptr;
};

/** Once per process, before any transfer and before threads start. */
void init_transfers();

/** The whole body of a small document. Refused: no answer, an HTTP error, or a body larger
 *  than `max_bytes`. */
Result<std::string> fetch_text(const std::string &url, const TransferOptions &options,
                               std::size_t max_bytes);

struct DownloadSink {
  /** Called once, before the first chunk, with the announced length when there is one. */
  std::function<void(std::optional<std::uint64_t> length)> started;
  /** Each chunk as it arrives; a refusal aborts the download with that text. */
  std::function<std::optional<std::string>(std::span<const unsigned char> chunk)> chunk;
};

/** Streams the body to `sink`. Refused: what fetch_text refuses, a body announced or grown larger
 *  than `max_bytes` (an announced one before a byte is handed over), a transfer slower than
 *  `options.pace`, a cancellation, or the sink's own refusal. */
Result<std::uint64_t> download(const std::string &url, const TransferOptions &options,
                               std::uint64_t max_bytes, DownloadSink &sink);

} // namespace updater
