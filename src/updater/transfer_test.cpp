// Downloads through the loopback servers; the same on Linux (libcurl) and Windows (WinHTTP).
#include "updater/transfer.hpp"

#include <chrono>

#include <gtest/gtest.h>

#include "updater/testing/fixtures.hpp"

namespace updater {
namespace {

using namespace updater::testing;
using namespace std::chrono_literals;

// Gives each test a folder of its own, served over https and over plain http, and a package of
// 200,007 bytes: "paquet " and 200,000 times the letter p.
class DownloadTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Runs before every test, so init_transfers has to bear being called again in the same
    // process.
    init_transfers();
    // The servers are already running by now, as members are built before SetUp; they must find
    // files added to the folder later.
    write_file(root_.path() / "paquet", package_);
  }

  // What the sink saw, and the download's outcome.
  struct Seen {
    // The outer optional tells whether `started` was called at all, the inner one whether it was
    // given a length.
    std::optional<std::optional<std::uint64_t>> started;
    std::string received;
    std::size_t chunks = 0;
    Result<std::uint64_t> outcome = Failure{"not run"};
  };
  // Replaces the caller's `cancelled` with a flag of its own. The default limit, 1,048,576 bytes,
  // leaves ample room for the package.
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
      // The chunk itself is still accepted: the abort must come from the transfer noticing the
      // flag, not from a refusal by the sink.
      if (cancel_after_first_chunk)
        cancelled = true;
      return std::nullopt;
    };
    seen.outcome = download(url, options, max_bytes, sink);
    return seen;
  }
  TransferOptions trusting() const { return test_settings({}).transfer; }
  TransferOptions paced() const {
    auto options = trusting();
    options.pace = kTestPace;
    options.silence_seconds = kTestSilenceSeconds;
    return options;
  }

  // Declared before the servers because they are built from its path; members are destroyed in
  // reverse, so the servers go first.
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
  // The body must be streamed: a single chunk would mean that it had been collected first.
  EXPECT_GT(seen.chunks, 1u);

  auto unannounced = fetch(server_.url("/paquet?nolength"), trusting());
  ASSERT_TRUE(unannounced.outcome.ok()) << unannounced.outcome.error();
  // `started` must have been called, yet with no length: the first check looks at the outer
  // optional, the next at the inner one.
  ASSERT_TRUE(unannounced.started);
  EXPECT_FALSE(*unannounced.started);
  EXPECT_EQ(unannounced.received, package_);
}

TEST_F(DownloadTest, RefusesWhatIsNotAVerifiedHttpsAnswerAndSaysWhy) {
  auto untrusted = trusting();
  // Without the test CA the system's store decides, and it does not know the authority behind the
  // server's certificate.
  untrusted.ca_file.reset();
  struct Case {
    const char *name;
    std::string url;
    TransferOptions options;
    std::string expected;
  };
  // Each case breaks one condition and expects the exact text the user would read, so the two
  // transfer libraries must map their own errors to the same words.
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
    // Holds for the 404 too: the body of an error answer must not pass for part of a package.
    EXPECT_TRUE(seen.received.empty());
  }
}

TEST_F(DownloadTest, StopsAtTheSizeLimitAndWhenCancelled) {
  auto too_large = fetch(server_.url("/paquet"), trusting(), 1000);
  ASSERT_FALSE(too_large.outcome.ok());
  EXPECT_EQ(too_large.outcome.error(),
            "Téléchargement de la mise à jour impossible : paquet trop volumineux");
  EXPECT_LE(too_large.received.size(), 1000u);

  // "?slow" spreads the body over several chunks, so something is left to cut off after the first;
  // the size check below proves that the rest never came.
  auto cancelled = fetch(server_.url("/paquet?slow"), trusting(), 1 << 20, true);
  ASSERT_FALSE(cancelled.outcome.ok());
  EXPECT_EQ(cancelled.outcome.error(), "Téléchargement de la mise à jour annulé");
  EXPECT_LT(cancelled.received.size(), package_.size());
}

TEST_F(DownloadTest, GivesUpAServerThatTricklesOrStallsButNotASlowLink) {
  // 12 kB at 2 kB/s: six seconds, one and a half windows of the pace.
  const std::string slow(12 * 1024, 'l');
  write_file(root_.path() / "lent", slow);
  auto start = std::chrono::steady_clock::now();
  auto slow_link = fetch(server_.url("/lent?pace=2048"), paced());
  ASSERT_TRUE(slow_link.outcome.ok()) << slow_link.outcome.error();
  EXPECT_EQ(slow_link.received, slow);
  // The download must outlast a whole window, or the pace would never have been judged and its
  // success would prove nothing.
  EXPECT_GE(std::chrono::steady_clock::now() - start, kTestPace.window);

  // One server sends almost nothing, the other stops. Both must fail with the pace's text and not
  // "délai dépassé", so the pace has to act before the silence limit does.
  for (const char *query : {"?trickle", "?stall"}) {
    SCOPED_TRACE(query);
    start = std::chrono::steady_clock::now();
    auto seen = fetch(server_.url(std::string("/paquet") + query), paced());
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(seen.outcome.ok());
    EXPECT_EQ(seen.outcome.error(),
              "Téléchargement de la mise à jour impossible : connexion trop lente");
    // Never before a whole window; the trickle would go on for hours, the stall for minutes.
    EXPECT_GE(took, kTestPace.window);
    // A generous bound, which only shows that the transfer was given up and did not wait for the
    // server to finish.
    EXPECT_LT(took, 30s);
  }
}

TEST_F(DownloadTest, RefusesAnAnnouncedLengthOverTheLimitBeforeAnyOfTheBody) {
  // The limit is 1,073,741,824 bytes and the header claims 1,200,000,000, while the file has
  // 200,007: only the announced length can cause this refusal.
  auto announced = fetch(server_.url("/paquet?length=1200000000"), trusting(), 1ull << 30);
  ASSERT_FALSE(announced.outcome.ok());
  EXPECT_EQ(announced.outcome.error(),
            "Téléchargement de la mise à jour impossible : paquet trop volumineux");
  // The outer optional is empty, so the sink was never told of a start and had nothing to undo.
  EXPECT_FALSE(announced.started);
  EXPECT_TRUE(announced.received.empty());

  // Without a length, what arrives is counted against the limit.
  auto unannounced = fetch(server_.url("/paquet?nolength"), trusting(), 1000);
  ASSERT_FALSE(unannounced.outcome.ok());
  EXPECT_EQ(unannounced.outcome.error(),
            "Téléchargement de la mise à jour impossible : paquet trop volumineux");
  // The chunk that would cross the limit is dropped before the sink sees it, so what was received
  // may fall short of 1000 but not pass it.
  EXPECT_LE(unannounced.received.size(), 1000u);
}

} // namespace
} // namespace updater
