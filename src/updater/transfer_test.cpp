// Downloads through the loopback servers; the same on Linux (libcurl) and Windows (WinHTTP).
#include "updater/transfer.hpp"

#include <gtest/gtest.h>

#include "updater/testing/fixtures.hpp"

namespace updater {
namespace {

using namespace updater::testing;

class DownloadTest : public ::testing::Test {
protected:
  void SetUp() override {
    init_transfers();
    write_file(root_.path() / "paquet", package_);
  }

  // What the sink saw, and the download's outcome.
  struct Seen {
    std::optional<std::optional<std::uint64_t>> started;
    std::string received;
    std::size_t chunks = 0;
    Result<std::uint64_t> outcome = Failure{"not run"};
  };
  Seen fetch(const std::string &url, TransferOptions options, std::uint64_t max_bytes = 1 << 20,
             bool cancel_after_first_chunk = false) {
    Seen seen;
    std::atomic<bool> cancelled{false};
    options.cancelled = &cancelled;
    DownloadSink sink;
    sink.started = [&](std::optional<std::uint64_t> length) { seen.started = length; };
    sink.chunk = [&](std::span<const unsigned char> chunk) -> std::optional<std::string> {
      seen.received.append(reinterpret_cast<const char *>(chunk.data()), chunk.size());
      ++seen.chunks;
      if (cancel_after_first_chunk)
        cancelled = true;
      return std::nullopt;
    };
    seen.outcome = download(url, options, max_bytes, sink);
    return seen;
  }
  TransferOptions trusting() const { return test_settings({}).transfer; }

  TempDir root_;
  LoopbackServer server_{root_.path()};
  LoopbackServer plain_{root_.path(), /*plain=*/true};
  const std::string package_ = "paquet " + std::string(200'000, 'p');
};

TEST_F(DownloadTest, HandsOverEveryByteAndTheAnnouncedLength) {
  auto seen = fetch(server_.url("/paquet?slow"), trusting());
  ASSERT_TRUE(seen.outcome.ok()) << seen.outcome.error();
  EXPECT_EQ(seen.outcome.value(), package_.size());
  EXPECT_EQ(seen.started, std::optional<std::uint64_t>(package_.size()));
  EXPECT_EQ(seen.received, package_);
  EXPECT_GT(seen.chunks, 1u);

  auto unannounced = fetch(server_.url("/paquet?nolength"), trusting());
  ASSERT_TRUE(unannounced.outcome.ok()) << unannounced.outcome.error();
  ASSERT_TRUE(unannounced.started);
  EXPECT_FALSE(*unannounced.started);
  EXPECT_EQ(unannounced.received, package_);
}

TEST_F(DownloadTest, RefusesWhatIsNotAVerifiedHttpsAnswerAndSaysWhy) {
  auto untrusted = trusting();
  untrusted.ca_file.reset();
  struct Case {
    const char *name;
    std::string url;
    TransferOptions options;
    std::string expected;
  };
  const Case cases[] = {
      {"plain http", plain_.url("/paquet"), trusting(),
       "Téléchargement de la mise à jour impossible : adresse refusée (https uniquement)"},
      {"redirected to plain http", server_.url("/paquet?redirect=" + plain_.url("/paquet")),
       trusting(),
       "Téléchargement de la mise à jour impossible : adresse refusée (https uniquement)"},
      {"certificate of an unknown authority", server_.url("/paquet"), untrusted,
       "Téléchargement de la mise à jour impossible : connexion sécurisée refusée"},
      {"host name not in the certificate",
       "https://localhost:" + std::to_string(server_.port()) + "/paquet", trusting(),
       "Téléchargement de la mise à jour impossible : connexion sécurisée refusée"},
      {"nobody listening", "https://127.0.0.1:" + std::to_string(dead_port()) + "/paquet",
       trusting(), "Téléchargement de la mise à jour impossible : serveur injoignable"},
      {"HTTP error", server_.url("/absent"), trusting(),
       "Téléchargement de la mise à jour impossible : le serveur répond 404"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto seen = fetch(c.url, c.options);
    ASSERT_FALSE(seen.outcome.ok());
    EXPECT_EQ(seen.outcome.error(), c.expected);
    EXPECT_TRUE(seen.received.empty());
  }
}

TEST_F(DownloadTest, StopsAtTheSizeLimitAndWhenCancelled) {
  auto too_large = fetch(server_.url("/paquet"), trusting(), 1000);
  ASSERT_FALSE(too_large.outcome.ok());
  EXPECT_EQ(too_large.outcome.error(),
            "Téléchargement de la mise à jour impossible : paquet trop volumineux");
  EXPECT_LE(too_large.received.size(), 1000u);

  auto cancelled = fetch(server_.url("/paquet?slow"), trusting(), 1 << 20, true);
  ASSERT_FALSE(cancelled.outcome.ok());
  EXPECT_EQ(cancelled.outcome.error(), "Téléchargement de la mise à jour annulé");
  EXPECT_LT(cancelled.received.size(), package_.size());
}

} // namespace
} // namespace updater
