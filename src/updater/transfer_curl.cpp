/*
 * Carries the updater's transfers with libcurl's easy interface, each call blocking its thread
 * until the transfer ends. Both entry points take a handle from secure_handle, which sets the
 * rules they share, then add their own write callback and limits. fetch_text gathers the body in
 * memory and gives one text for every failure, while download passes chunks to the sink and
 * explains what went wrong. The download's callbacks run inside curl_easy_perform and share one
 * DownloadState, where they leave the reason before they abort. init_transfers has to come first,
 * while the process still has one thread.
 */
#include "updater/transfer.hpp"

#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "updater/transfer_texts.hpp"

namespace updater {
namespace {

using namespace transfer_texts;

struct CurlDeleter {
  void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
using Curl = std::unique_ptr<CURL, CurlDeleter>;

// A result other than 0 makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK. A null
// pointer means that the caller gave no way to cancel.
int on_progress(void *data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto *cancelled = static_cast<const std::atomic<bool> *>(data);
  return cancelled && cancelled->load() ? 1 : 0;
}

// Gives a null pointer when libcurl cannot make a handle, so callers test it before they set
// anything.
Curl secure_handle(const std::string &url, const TransferOptions &options) {
  Curl curl(curl_easy_init());
  if (!curl)
    return curl;
  CURL *h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // Any other scheme, at first or in a redirect, ends with CURLE_UNSUPPORTED_PROTOCOL, which
  // failure_of words as an address refused.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 demands that the certificate name the host; VERIFYPEER alone checks only who issued it.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // This is the lowest version accepted; TLS 1.3 can still be negotiated.
  curl_easy_setopt(h, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);
  // A status of 400 or more fails the transfer, so the body of an error page does not reach the
  // write callbacks as if it were the document.
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  // Keeps libcurl from using signals for its timeouts, which would not suit a program with several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, options.connect_timeout_seconds);
  // A silent server is given up, below 1 byte per second (as by WinHTTP's receive time limit); a
  // download is also held to its pace (on_download_progress).
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options.silence_seconds);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "TIVORO-Quorel-updater");
  // Loopback addresses are reached directly even when the environment names a proxy.
  curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1,localhost");
  if (options.ca_file) {
    curl_easy_setopt(h, CURLOPT_CAINFO, options.ca_file->c_str());
    // Without this, libcurl's default certificate directory could still vouch for a server beside
    // the given file.
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  }
  // Progress callbacks are off by default; with them off, neither cancellation nor the pace would
  // be looked at.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, options.cancelled);
  return curl;
}

struct TextBuffer {
  std::string text;
  std::size_t max_bytes;
  bool too_large = false;
};

// libcurl passes 1 as the second argument, so `length` is the count of bytes. A piece that would
// cross the limit is dropped whole: with 8 bytes held and a limit of 10, a piece of 3 is refused
// and 8 remain.
std::size_t on_text(char *data, std::size_t, std::size_t length, void *user) {
  auto *buffer = static_cast<TextBuffer *>(user);
  if (buffer->text.size() + length > buffer->max_bytes) {
    buffer->too_large = true;
    return CURL_WRITEFUNC_ERROR;
  }
  buffer->text.append(data, length);
  return length;
}

// Lives on download's stack for the length of the transfer; the handle and the sink are borrowed.
// It is filled by position there, so the order of the fields matters.
struct DownloadState {
  CURL *handle;
  DownloadSink *sink;
  std::uint64_t max_bytes;
  const std::atomic<bool> *cancelled;
  PaceWatch pace;
  std::uint64_t received = 0;
  bool started = false;
  std::optional<std::string> refusal;
};

// Called about once a second even while nothing arrives (the low-speed check asks for it).
int on_download_progress(void *data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto &state = *static_cast<DownloadState *>(data);
  // Leaves `refusal` empty, by which download tells a cancellation from a pace too slow when both
  // end with the same code.
  if (state.cancelled && state.cancelled->load())
    return 1;
  if (state.pace.too_slow(PaceWatch::Clock::now(), state.received)) {
    state.refusal = download_failure(Cause::too_slow);
    return 1;
  }
  return 0;
}

// Runs at the first chunk, or after a transfer without one; `started` keeps the sink from being
// told twice.
void announce(DownloadState &state) {
  if (state.started)
    return;
  state.started = true;
  curl_off_t length = -1;
  curl_easy_getinfo(state.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  // libcurl gives -1 for an unknown length, passed on as no length; an announced 0 stays 0.
  state.sink->started(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
}

std::size_t on_chunk(char *data, std::size_t, std::size_t length, void *user) {
  auto &state = *static_cast<DownloadState *>(user);
  announce(state);
  // Checked before the sink sees the chunk, so it is never handed more than `max_bytes` in all.
  if (state.received + length > state.max_bytes) {
    state.refusal = too_large;
    return CURL_WRITEFUNC_ERROR;
  }
  state.received += length;
  if (auto refusal = state.sink->chunk({reinterpret_cast<unsigned char *>(data), length})) {
    state.refusal = std::move(refusal);
    return CURL_WRITEFUNC_ERROR;
  }
  return length;
}

// Codes without a wording of their own keep their number in the text, for example "erreur réseau
// 61" for code 61.
std::string failure_of(CURLcode code) {
  switch (code) {
  case CURLE_COULDNT_RESOLVE_HOST:
  case CURLE_COULDNT_RESOLVE_PROXY:
  case CURLE_COULDNT_CONNECT:
    return download_failure(Cause::unreachable);
  case CURLE_OPERATION_TIMEDOUT:
    return download_failure(Cause::timed_out);
  case CURLE_PEER_FAILED_VERIFICATION:
  case CURLE_SSL_CONNECT_ERROR:
  case CURLE_SSL_CACERT_BADFILE:
    return download_failure(Cause::insecure);
  case CURLE_UNSUPPORTED_PROTOCOL:
  case CURLE_TOO_MANY_REDIRECTS:
    return download_failure(Cause::not_https);
  case CURLE_PARTIAL_FILE:
  case CURLE_RECV_ERROR:
  case CURLE_GOT_NOTHING:
    return download_failure(Cause::interrupted);
  default:
    return download_failure(static_cast<std::int64_t>(code));
  }
}

} // namespace

void init_transfers() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Result<std::string> fetch_text(const std::string &url, const TransferOptions &options,
                               std::size_t max_bytes) {
  auto curl = secure_handle(url, options);
  if (!curl)
    return Failure{unreachable};
  TextBuffer buffer{{}, max_bytes};
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, on_text);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &buffer);
  // Bounds the whole transfer, redirects included; download has no such limit, since a large
  // package may rightly take longer.
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 30L);
  if (curl_easy_perform(curl.get()) != CURLE_OK)
    return Failure{unreachable};
  return std::move(buffer.text);
}

Result<std::uint64_t> download(const std::string &url, const TransferOptions &options,
                               std::uint64_t max_bytes, DownloadSink &sink) {
  auto curl = secure_handle(url, options);
  if (!curl)
    return Failure{download_failed};
  // The pace gets its starting time here, before the connection is opened.
  DownloadState state{curl.get(),
                      &sink,
                      max_bytes,
                      options.cancelled,
                      PaceWatch(options.pace, PaceWatch::Clock::now()),
                      0,
                      false,
                      std::nullopt};
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, on_chunk);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &state);
  // Callback and data are replaced together: on_progress would read the state as an atomic flag.
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, on_download_progress);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &state);
  // An announced length over the limit is refused with the headers, before any of the body; a
  // body without one is counted in on_chunk.
  curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_bytes));
  auto code = curl_easy_perform(curl.get());
  // Comes before the codes, since libcurl would only report a write error or an abort where the
  // callbacks know the reason.
  if (state.refusal)
    return Failure{*state.refusal};
  if (code == CURLE_FILESIZE_EXCEEDED)
    return Failure{too_large};
  if (code == CURLE_ABORTED_BY_CALLBACK)
    return Failure{cancelled};
  if (code != CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (code == CURLE_HTTP_RETURNED_ERROR)
      return Failure{download_refused(status)};
    return Failure{failure_of(code)};
  }
  announce(state); // an empty package still starts before it finishes
  return state.received;
}

} // namespace updater
