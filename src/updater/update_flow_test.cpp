/*
 * Runs download_and_install from end to end against a loopback server, with temporary folders and
 * a key made for the test. SetUp places an old program and the package to serve; each test signs
 * that package or something else, calls install(), then inspects the outcome, the recorded events
 * and the program's folder. Refusals must leave that folder exactly as SetUp made it, which
 * expect_untouched checks.
 */
#include "updater/update_flow.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "updater/testing/fixtures.hpp"

namespace updater {
namespace {

using namespace updater::testing;
namespace fs = std::filesystem;

// Keeps the served files under root_ and the installed program under home_, so a count of the
// entries in app_dir_ sees only the program and whatever an update leaves beside it.
class InstallTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(app_dir_);
    write_file(running_, "ancien programme");
    fs::permissions(running_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // The text is 18 bytes long, so the package measures 300,018 bytes, the contentLength expected
    // below. It must exceed the 65,536-byte progress step for several Progress events to be
    // possible.
    package_ = "nouveau programme " + std::string(300'000, 'n');
    write_file(root_.path() / "tivoro-quorel", package_);
  }

  // Runs one update offered as version 2.1.6. The endpoint list is empty because find_update takes
  // no part here. Clearing the events first keeps the cases of a table from seeing those of the
  // case before.
  Result<AfterInstall> install(const Package &package, const std::string &pubkey,
                               DownloadPace pace = {}) {
    events_.clear();
    auto settings = test_settings({}, pubkey);
    settings.transfer.pace = pace;
    return download_and_install(settings, "2.1.6", package, running_,
                                [this](nlohmann::json event) { events_.push_back(event); });
  }

  void expect_untouched() {
    EXPECT_EQ(read_file(running_), "ancien programme");
    // The old program must be the first entry and the count must be one; a staged file left behind
    // would make it two.
    EXPECT_EQ(fs::directory_iterator(app_dir_)->path(), running_);
    EXPECT_EQ(std::distance(fs::directory_iterator(app_dir_), fs::directory_iterator()), 1);
  }

  // Members are built in this order, and the later ones depend on it: app_dir_ needs home_,
  // running_ needs app_dir_, and server_ needs the path of root_.
  TempDir root_, home_;
  fs::path app_dir_ = home_.path() / "app";
  fs::path running_ = app_dir_ / "tivoro-quorel-test";
  LoopbackServer server_{root_.path()};
  TestKey key_;
  std::string package_;
  std::vector<nlohmann::json> events_;
};

TEST_F(InstallTest, ReplacesTheProgramWithTheVerifiedPackageAndReportsProgress) {
  auto signature = key_.sign(root_.path() / "tivoro-quorel");
  auto outcome = install({server_.url("/tivoro-quorel?slow"), signature}, key_.pubkey());
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(outcome.value(), AfterInstall::page_restarts);
  EXPECT_EQ(read_file(running_), package_);
  EXPECT_TRUE((fs::status(running_).permissions() & fs::perms::owner_exec) != fs::perms::none);
  EXPECT_EQ(std::distance(fs::directory_iterator(app_dir_), fs::directory_iterator()), 1);

  // Three events are the least a successful transfer of a non-empty package gives: Started, one
  // Progress and Finished. Asserting it first keeps front() and back() valid.
  ASSERT_GE(events_.size(), 3u);
  EXPECT_EQ(events_.front(),
            nlohmann::json::parse(R"({"event":"Started","data":{"contentLength":300018}})"));
  EXPECT_EQ(events_.back(), nlohmann::json::parse(R"({"event":"Finished"})"));
  std::uint64_t received = 0;
  // Skips the first and last events, leaving the Progress ones. At least 65,536 bytes go into each
  // but the last, so 300,018 bytes give at most five; a package arriving in one chunk would give a
  // single one and fail the final check.
  for (std::size_t i = 1; i + 1 < events_.size(); ++i) {
    ASSERT_EQ(events_[i]["event"], "Progress");
    received += events_[i]["data"]["chunkLength"].get<std::uint64_t>();
  }
  EXPECT_EQ(received, package_.size());
  EXPECT_GT(events_.size(), 3u); // more than one progress step for 300 kB
}

TEST_F(InstallTest, StartedHasNoLengthWhenTheServerGivesNone) {
  auto outcome =
      install({server_.url("/tivoro-quorel?nolength"), key_.sign(root_.path() / "tivoro-quorel")},
              key_.pubkey());
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  // The data must be an empty object, not null and not a zero length.
  EXPECT_EQ(events_.front(), nlohmann::json::parse(R"({"event":"Started","data":{}})"));
  EXPECT_EQ(read_file(running_), package_);
}

TEST_F(InstallTest, RefusesAndChangesNothingWhenThePackageIsNotTheSignedOne) {
  write_file(root_.path() / "autre", "programme piégé");
  TestKey other;
  struct Case {
    const char *name;
    Package package;
    std::string expected;
  };
  // The cases stop at different stages. The signature of another file has the right key and an
  // acceptable comment, so only verifier.finish() can refuse it, after the whole download. The
  // last two fail inside download(), when staging is already done, so they also check that nothing
  // staged remains.
  const Case cases[] = {
      {"signature of another file",
       {server_.url("/tivoro-quorel"), key_.sign(root_.path() / "autre")},
       "Signature de la mise à jour invalide : installation annulée"},
      {"signed with another key",
       {server_.url("/tivoro-quorel"), other.sign(root_.path() / "tivoro-quorel")},
       "Signature de la mise à jour invalide : installation annulée"},
      {"unreadable signature",
       {server_.url("/tivoro-quorel"), "bm9u"},
       "Signature de la mise à jour illisible : installation annulée"},
      {"package missing",
       {server_.url("/absent"), key_.sign(root_.path() / "tivoro-quorel")},
       "Téléchargement de la mise à jour impossible : le serveur répond 404"},
      {"server unreachable",
       {"https://127.0.0.1:" + std::to_string(dead_port()) + "/p",
        key_.sign(root_.path() / "tivoro-quorel")},
       "Téléchargement de la mise à jour impossible : serveur injoignable"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto outcome = install(c.package, key_.pubkey());
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), c.expected);
    expect_untouched();
  }
}

// Validly signed by the product key, but for something else than the release offered as 2.1.6.
TEST_F(InstallTest, RefusesAPackageSignedForAnotherVersionOrPlatform) {
  const auto package = root_.path() / "tivoro-quorel";
  struct Case {
    const char *name, *trusted_comment, *expected;
  };
  // Versions must be equal, so a later release is refused like an older one. Without a platform,
  // the last space is at index 13, inside the product prefix; with an empty platform, it is the
  // final character. Both count as a comment that does not state its purpose.
  const Case cases[] = {
      {"an older release", "TIVORO Quorel 2.1.4 linux-x86_64",
       "Paquet de mise à jour refusé : il est signé pour la version 2.1.4, non pour la version "
       "2.1.6 annoncée ; installation annulée"},
      {"the Windows installer", "TIVORO Quorel 2.1.6 windows-x86_64",
       "Paquet de mise à jour refusé : il est signé pour windows-x86_64, non pour linux-x86_64 ; "
       "installation annulée"},
      {"a later release", "TIVORO Quorel 2.1.7 linux-x86_64",
       "Paquet de mise à jour refusé : il est signé pour la version 2.1.7, non pour la version "
       "2.1.6 annoncée ; installation annulée"},
      {"no platform", "TIVORO Quorel 2.1.6",
       "Paquet de mise à jour refusé : sa signature ne dit pas pour quelle version et quelle "
       "plateforme il est fait ; installation annulée"},
      {"the tool's own comment", "timestamp:1767225600\tfile:tivoro-quorel\thashed",
       "Paquet de mise à jour refusé : sa signature ne dit pas pour quelle version et quelle "
       "plateforme il est fait ; installation annulée"},
      {"an empty platform", "TIVORO Quorel 2.1.6 ",
       "Paquet de mise à jour refusé : sa signature ne dit pas pour quelle version et quelle "
       "plateforme il est fait ; installation annulée"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto outcome =
        install({server_.url("/tivoro-quorel"), key_.sign(package, false, c.trusted_comment)},
                key_.pubkey());
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), c.expected);
    EXPECT_TRUE(events_.empty()); // refused before a byte is fetched
    expect_untouched();
  }
}

TEST_F(InstallTest, RefusesWhenNothingCanBeWrittenBesideTheProgram) {
  // Stands for a read-only installation folder, which root would still write into.
  running_ = home_.path() / "absent" / "tivoro-quorel-test";
  auto outcome = install({server_.url("/tivoro-quorel"), key_.sign(root_.path() / "tivoro-quorel")},
                         key_.pubkey());
  ASSERT_FALSE(outcome.ok());
  // Compares only the beginning of the message, since rfind from position 0 yields 0 only for a
  // prefix; the reason after the colon is left open.
  EXPECT_EQ(
      outcome.error().rfind("Impossible d’écrire la mise à jour dans le dossier du logiciel (" +
                                (home_.path() / "absent").string() + ") : ",
                            0),
      0u);
  // No Started event shows that staging failed before the download began, and the next check that
  // staging does not create the missing folder.
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(fs::exists(home_.path() / "absent"));
}

TEST_F(InstallTest, GivesUpAPackageTooSlowToComeOrAnnouncedTooLargeLeavingNothing) {
  // One signature serves every case, because the query is the only thing that differs between
  // them.
  const auto signature = key_.sign(root_.path() / "tivoro-quorel");
  struct Case {
    const char *query, *expected;
    bool started;
  };
  // The first two fail after Started has been sent. The announced 1,200,000,000 bytes exceed the
  // limit of 1,073,741,824, and that refusal must come before Started.
  const Case cases[] = {
      {"?trickle", "Téléchargement de la mise à jour impossible : connexion trop lente", true},
      {"?stall", "Téléchargement de la mise à jour impossible : connexion trop lente", true},
      {"?length=1200000000", "Téléchargement de la mise à jour impossible : paquet trop volumineux",
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.query);
    auto outcome = install({server_.url(std::string("/tivoro-quorel") + c.query), signature},
                           key_.pubkey(), kTestPace);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), c.expected);
    EXPECT_EQ(!events_.empty(), c.started);
    // A failed download returns before Finished is sent, so the page is never told that a broken
    // transfer completed.
    for (const auto &event : events_)
      EXPECT_NE(event["event"], "Finished");
    expect_untouched();
  }
}

} // namespace
} // namespace updater
