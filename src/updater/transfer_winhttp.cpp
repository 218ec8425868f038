// HTTPS transfers on Windows, through WinHTTP and the system's certificate store. Redirects are
// followed here, one by one, so that each of them is held to https like the first address.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <wincrypt.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "updater/transfer.hpp"
#include "updater/transfer_texts.hpp"

namespace updater {
namespace {

using namespace transfer_texts;
using namespace std::chrono_literals;

constexpr int kMaxRedirects = 5;
// As the Linux transfer: a silent server is given up (the receive time limits), a manifest takes
// 30 s at most, and a download is also held to its pace (RequestWatch).
constexpr auto kManifestTime = 30s;

struct InternetCloser {
  void operator()(HINTERNET handle) const { ::WinHttpCloseHandle(handle); }
};
using Internet = std::unique_ptr<void, InternetCloser>;

struct CertificateFree {
  void operator()(PCCERT_CONTEXT certificate) const { ::CertFreeCertificateContext(certificate); }
};
using Certificate = std::unique_ptr<const CERT_CONTEXT, CertificateFree>;

std::wstring widen(std::string_view text) {
  const int size =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string failure_of(DWORD error) {
  switch (error) {
  case ERROR_WINHTTP_CANNOT_CONNECT:
  case ERROR_WINHTTP_NAME_NOT_RESOLVED:
    return download_failure(Cause::unreachable);
  case ERROR_WINHTTP_TIMEOUT:
    return download_failure(Cause::timed_out);
  case ERROR_WINHTTP_SECURE_FAILURE:
  case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
  case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
  case ERROR_WINHTTP_SECURE_INVALID_CA:
  case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
  case ERROR_WINHTTP_SECURE_CERT_REVOKED:
  case ERROR_WINHTTP_SECURE_INVALID_CERT:
  case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
  case ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED:
    return download_failure(Cause::insecure);
  case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
  case ERROR_WINHTTP_INVALID_URL:
  case ERROR_WINHTTP_REDIRECT_FAILED:
    return download_failure(Cause::not_https);
  case ERROR_WINHTTP_CONNECTION_ERROR:
  case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
    return download_failure(Cause::interrupted);
  default:
    return download_failure(static_cast<std::int64_t>(error));
  }
}

// The test CA file (PEM), for the test builds' loopback servers.
Certificate load_authority(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream pem;
  pem << in.rdbuf();
  const std::string text = pem.str();
  DWORD size = 0;
  if (!::CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()),
                              CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr))
    return nullptr;
  std::vector<BYTE> der(size);
  if (!::CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()),
                              CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr, nullptr))
    return nullptr;
  return Certificate(::CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), size));
}

// With a CA file, WinHTTP is told to accept an authority it does not know, and the server's
// certificate must then have been issued and signed by that CA; its dates and host name are
// still WinHTTP's to check.
bool issued_by(HINTERNET request, const std::filesystem::path &authority_file) {
  PCCERT_CONTEXT raw = nullptr;
  DWORD size = sizeof raw;
  if (!::WinHttpQueryOption(request, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &raw, &size) || !raw)
    return false;
  Certificate server(raw);
  Certificate authority = load_authority(authority_file);
  return authority &&
         ::CertCompareCertificateName(X509_ASN_ENCODING, &server->pCertInfo->Issuer,
                                      &authority->pCertInfo->Subject) &&
         ::CryptVerifyCertificateSignatureEx(
             0, X509_ASN_ENCODING, CRYPT_VERIFY_CERT_SIGN_SUBJECT_CERT,
             const_cast<CERT_CONTEXT *>(server.get()), CRYPT_VERIFY_CERT_SIGN_ISSUER_CERT,
             const_cast<CERT_CONTEXT *>(authority.get()), 0, nullptr);
}

// Closes the request from another thread once `cancelled` is set or the download falls below its
// pace, which on Windows ends at once a read that waits for a silent server (under wine that read
// waits for the receive time limit, and then fails for the reason the watch gives).
class RequestWatch {
public:
  enum class Reason { none, cancelled, too_slow };

  /** `pace` and `received`: the download's, or null for a transfer held to no pace. */
  RequestWatch(const std::atomic<bool> *cancelled, PaceWatch *pace,
               const std::atomic<std::uint64_t> *received, HINTERNET request) {
    if (!cancelled && !pace)
      return;
    watcher_ = std::thread([this, cancelled, pace, received, request] {
      while (!done_) {
        Reason reason = Reason::none;
        if (cancelled && cancelled->load())
          reason = Reason::cancelled;
        else if (pace && pace->too_slow(PaceWatch::Clock::now(), received->load()))
          reason = Reason::too_slow;
        if (reason != Reason::none) {
          closed_ = reason;
          ::WinHttpCloseHandle(request);
          return;
        }
        std::this_thread::sleep_for(50ms);
      }
    });
  }
  ~RequestWatch() { stop(); }
  /** Ends the watch; true when it has closed the request, which its owner then must not. */
  bool stop() {
    done_ = true;
    if (watcher_.joinable())
      watcher_.join();
    return closed_ != Reason::none;
  }
  /** Why the watch has closed the request, or is closing it; none while it has not. */
  Reason closed() const { return closed_; }

private:
  std::atomic<bool> done_{false};
  std::atomic<Reason> closed_{Reason::none};
  std::thread watcher_;
};

std::optional<std::wstring> header(HINTERNET request, DWORD query) {
  DWORD size = 0;
  ::WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                        &size, WINHTTP_NO_HEADER_INDEX);
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0)
    return std::nullopt;
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (!::WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                             WINHTTP_NO_HEADER_INDEX))
    return std::nullopt;
  value.resize(size / sizeof(wchar_t));
  return value;
}

// One answered request, after the redirects: its status and what its body may be read with.
class Exchange {
public:
  /** `paced`: held to `options.pace` from now on, over every redirect. */
  Exchange(const std::wstring &url, const TransferOptions &options, bool paced)
      : options_(options) {
    if (paced)
      pace_.emplace(options.pace, PaceWatch::Clock::now());
    session_.reset(::WinHttpOpen(L"TIVORO-Quorel-updater", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                 WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session_) {
      failure_ = download_failed;
      return;
    }
    // TLS 1.2 at least, as with libcurl; systems that do not know TLS 1.3 refuse the pair.
    DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
    if (!::WinHttpSetOption(session_.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols,
                            sizeof protocols)) {
      protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
      if (!::WinHttpSetOption(session_.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols,
                              sizeof protocols)) {
        failure_ = download_failure(Cause::insecure);
        return;
      }
    }
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    ::WinHttpSetOption(session_.get(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);
    // Finding the host counts towards connecting, as with libcurl.
    const int connect = static_cast<int>(options.connect_timeout_seconds * 1000);
    const int silence = static_cast<int>(options.silence_seconds * 1000);
    ::WinHttpSetTimeouts(session_.get(), connect, connect, silence, silence);
    std::wstring next = url;
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
      if (!send(next))
        return;
      if (status_ < 300 || status_ >= 400)
        return;
      auto location = header(request_.get(), WINHTTP_QUERY_LOCATION);
      if (!location || location->empty()) {
        failure_ = download_failure(Cause::not_https);
        return;
      }
      next = location->front() == L'/' ? origin_ + *location : *location;
    }
    failure_ = download_failure(Cause::not_https);
  }

  ~Exchange() { finish_request(); }

  /** The refusal, when the request could not be answered. */
  const std::optional<std::string> &failure() const { return failure_; }
  DWORD status() const { return status_; }
  std::optional<std::uint64_t> length() const {
    auto text = header(request_.get(), WINHTTP_QUERY_CONTENT_LENGTH);
    if (!text)
      return std::nullopt;
    try {
      return std::stoull(*text);
    } catch (...) {
      return std::nullopt;
    }
  }
  /** The next piece of the body, empty at its end; a refusal when the transfer broke off. */
  Result<std::string> read() {
    // What has arrived, rather than a full buffer, which a slow server takes long to fill: the
    // count of what was received stays up to date for the pace.
    DWORD available = 0;
    if (!::WinHttpQueryDataAvailable(request_.get(), &available))
      return Failure{failure_of_request()};
    std::string piece(std::min<DWORD>(available, 64 * 1024), '\0');
    DWORD got = 0;
    if (!piece.empty() &&
        !::WinHttpReadData(request_.get(), piece.data(), static_cast<DWORD>(piece.size()), &got))
      return Failure{failure_of_request()};
    piece.resize(got);
    received_ += got;
    return piece;
  }
  bool cancelled_by_caller() const { return options_.cancelled && options_.cancelled->load(); }

private:
  // The refusal for a request that failed: the watch's reason when it closed it.
  std::string failure_of_request() const {
    switch (watch_ ? watch_->closed() : RequestWatch::Reason::none) {
    case RequestWatch::Reason::cancelled:
      return cancelled;
    case RequestWatch::Reason::too_slow:
      return download_failure(Cause::too_slow);
    case RequestWatch::Reason::none:
      break;
    }
    return failure_of(::GetLastError());
  }

  bool send(const std::wstring &url) {
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
    if (!::WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts) ||
        parts.nScheme != INTERNET_SCHEME_HTTPS) {
      failure_ = download_failure(Cause::not_https);
      return false;
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    origin_ = L"https://" + host + L":" + std::to_wstring(parts.nPort);
    const std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                              std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    finish_request();
    connection_.reset(::WinHttpConnect(session_.get(), host.c_str(), parts.nPort, 0));
    if (connection_)
      request_.reset(::WinHttpOpenRequest(
          connection_.get(), L"GET", path.empty() ? L"/" : path.c_str(), nullptr,
          WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE));
    if (!request_) {
      failure_ = failure_of(::GetLastError());
      return false;
    }
    if (options_.ca_file) {
      DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
      ::WinHttpSetOption(request_.get(), WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof flags);
    }
    watch_ = std::make_unique<RequestWatch>(options_.cancelled, pace_ ? &*pace_ : nullptr,
                                            &received_, request_.get());
    if (!::WinHttpSendRequest(request_.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                              WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !::WinHttpReceiveResponse(request_.get(), nullptr)) {
      failure_ = failure_of_request();
      return false;
    }
    if (options_.ca_file && !issued_by(request_.get(), *options_.ca_file)) {
      failure_ = download_failure(Cause::insecure);
      return false;
    }
    DWORD size = sizeof status_;
    if (!::WinHttpQueryHeaders(
            request_.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
            WINHTTP_HEADER_NAME_BY_INDEX, &status_, &size, WINHTTP_NO_HEADER_INDEX)) {
      failure_ = download_failure(Cause::interrupted);
      return false;
    }
    return true;
  }

  // The previous hop's request goes before the next one is opened.
  void finish_request() {
    if (watch_ && watch_->stop())
      static_cast<void>(request_.release());
    watch_.reset();
    request_.reset();
  }

  const TransferOptions &options_;
  // Read by one watch at a time: finish_request ends a hop's watch before the next starts.
  std::optional<PaceWatch> pace_;
  std::atomic<std::uint64_t> received_{0};
  Internet session_, connection_, request_;
  std::unique_ptr<RequestWatch> watch_;
  std::wstring origin_;
  DWORD status_ = 0;
  std::optional<std::string> failure_;
};

} // namespace

void init_transfers() {}

Result<std::string> fetch_text(const std::string &url, const TransferOptions &options,
                               std::size_t max_bytes) {
  const auto deadline = std::chrono::steady_clock::now() + kManifestTime;
  Exchange exchange(widen(url), options, /*paced=*/false);
  if (exchange.failure() || exchange.status() >= 300)
    return Failure{unreachable};
  std::string text;
  while (true) {
    auto piece = exchange.read();
    if (!piece.ok() || std::chrono::steady_clock::now() > deadline)
      return Failure{unreachable};
    if (piece.value().empty())
      return text;
    if (text.size() + piece.value().size() > max_bytes)
      return Failure{unreachable};
    text += piece.value();
  }
}

Result<std::uint64_t> download(const std::string &url, const TransferOptions &options,
                               std::uint64_t max_bytes, DownloadSink &sink) {
  Exchange exchange(widen(url), options, /*paced=*/true);
  if (exchange.failure())
    return Failure{*exchange.failure()};
  if (exchange.status() >= 300)
    return Failure{download_refused(static_cast<long>(exchange.status()))};
  const auto length = exchange.length();
  if (length && *length > max_bytes)
    return Failure{too_large};
  sink.started(length);
  std::uint64_t received = 0;
  while (true) {
    if (exchange.cancelled_by_caller())
      return Failure{cancelled};
    auto piece = exchange.read();
    if (!piece.ok())
      return Failure{piece.error()};
    const auto &bytes = piece.value();
    if (bytes.empty())
      return received;
    if (received + bytes.size() > max_bytes)
      return Failure{too_large};
    received += bytes.size();
    if (auto refusal =
            sink.chunk({reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()}))
      return Failure{*refusal};
  }
}

} // namespace updater
