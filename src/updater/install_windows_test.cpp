// Installing on Windows, under wine: the package comes through WinHTTP from the loopback server,
// its signature is checked against the build's test key, and the installer is started in the
// configured mode. The stand-in opener of the platform tests is the installer: it records the
// arguments it receives.
#include "updater/update_flow.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/platform.hpp"
#include "platform/testing.hpp"
#include "updater/testing/fixtures.hpp"

namespace updater {
namespace {

using namespace updater::testing;
namespace fs = std::filesystem;

// The path is a macro set by the build. The folder holds the packages under "paquets", with the
// signatures and the public key beside it.
const fs::path kFixtures = QUOREL_WINDOWS_FIXTURES;

// Signatures are named apart from the packages, so a test can pair a package with a signature made
// for something else.
std::string signature(const std::string &name) {
  return read_file(kFixtures / (name + ".signature"));
}

// Runs the whole installation against a loopback server: install() downloads one of the served
// packages for a given program file and keeps the events reported on the way. served_ is declared
// before server_, which is built from its path.
class WindowsInstallTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Only these three files are copied to the served folder, so any other name, such as
    // "absent.exe", is answered with 404.
    for (const char *name :
         {"installateur.exe", "installateur-altere.exe", "tivoro-quorel-2.1.6.msi"})
      fs::copy_file(kFixtures / "paquets" / name, served_.path() / name);
    // msiexec is the stand-in as well.
    override_msiexec(kFixtures / "paquets" / "installateur.exe");
  }
  // The override is set outside the fixture object and would otherwise stay in force for later
  // tests.
  void TearDown() override { override_msiexec({}); }

  // A program installed in a folder whose name has blanks, as under "Program Files".
  fs::path new_program() {
    // The counter gives each call its own folder, "1/Program Files/…" and then "2/Program
    // Files/…", so a folder listing shows only what one installation left there.
    auto program = programs_.path() / std::to_string(++installs_) / "Program Files" /
                   "TIVORO Quorel" / "tivoro-quorel.exe";
    fs::create_directories(program.parent_path());
    write_file(program, "programme 2.1.5");
    return program;
  }

  Result<AfterInstall> install(const fs::path &program, const std::string &file,
                               const std::string &signature, const std::string &mode,
                               std::optional<DownloadPace> pace = std::nullopt) {
    // No endpoints are needed: the package's URL and signature are passed directly, as if a
    // manifest had already been read. The key is the one the fixtures' valid signatures are
    // checked against.
    auto settings = test_settings({}, read_file(kFixtures / "cle-publique"));
    settings.install_mode = mode;
    // Without a pace the limits of test_settings stay in force; the slow-download cases replace
    // both the pace and the permitted silence.
    if (pace) {
      settings.transfer.pace = *pace;
      settings.transfer.silence_seconds = kTestSilenceSeconds;
    }
    // One test calls install() several times, and its checks on the first and last event must see
    // the latest run alone.
    events_.clear();
    return download_and_install(settings, "2.1.6", {server_.url("/" + file), signature}, program,
                                [this](nlohmann::json event) { events_.push_back(event); });
  }

  static std::vector<fs::path> folder_of(const fs::path &program) {
    std::vector<fs::path> entries;
    for (const auto &entry : fs::directory_iterator(program.parent_path()))
      entries.push_back(entry.path());
    // Directory iteration has no set order; sorting makes the lists comparable.
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  TempDir served_, programs_;
  LoopbackServer server_{served_.path()};
  int installs_ = 0;
  std::vector<nlohmann::json> events_;
};

TEST_F(WindowsInstallTest, StartsTheVerifiedInstallerBesideTheProgramInTheConfiguredMode) {
  // A placeholder: the installer's path is known only after the installation, when the loop below
  // puts it in.
  const std::string staged = "<the installer beside the program>";
  struct Case {
    std::string file, signature, mode;
    std::vector<std::string> arguments;
  };
  // An .exe package is started itself and receives at most the mode's switch. An .msi goes through
  // msiexec, which needs "/i" and the package's path first; there basicUi becomes "/qb", while the
  // .exe gets no argument for it.
  const Case cases[] = {
      {"installateur.exe", signature("installateur"), "passive", {"/passive"}},
      {"installateur.exe", signature("installateur"), "quiet", {"/quiet"}},
      {"installateur.exe", signature("installateur"), "basicUi", {}},
      {"tivoro-quorel-2.1.6.msi", signature("msi"), "passive", {"/i", staged, "/passive"}},
      {"tivoro-quorel-2.1.6.msi", signature("msi"), "quiet", {"/i", staged, "/quiet"}},
      {"tivoro-quorel-2.1.6.msi", signature("msi"), "basicUi", {"/i", staged, "/qb"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file + " " + c.mode);
    // A new home for each case keeps the starts recorded by earlier cases out of the count.
    platform::testing::TempHome home; // where the stand-in records its starts
    const auto program = new_program();
    auto outcome = install(program, c.file, c.signature, c.mode);
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(outcome.value(), AfterInstall::installer_running);

    // The installer was written beside the program, whole, under a name of its kind; the
    // program itself is the installer's to replace once the application has ended.
    const auto entries = folder_of(program);
    ASSERT_EQ(entries.size(), 2u);
    // Which entry sorts first depends on the installer's file name, so it is found as the one that
    // is not the program.
    const auto installer = entries[0] == program ? entries[1] : entries[0];
    EXPECT_EQ(installer.extension(), fs::path(c.file).extension());
    EXPECT_EQ(read_file(installer), read_file(served_.path() / c.file));
    EXPECT_EQ(read_file(program), "programme 2.1.5");

    auto expected = c.arguments;
    for (auto &argument : expected)
      if (argument == staged)
        argument = platform::path_text(installer);
    // Comparing the whole list checks that there was one start, and that the installer's path
    // arrived as a single argument despite the blanks in its folders.
    EXPECT_EQ(home.opener_calls(1), std::vector<std::vector<std::string>>{expected});

    // At least one event must lie between "Started" and "Finished". The announced length is
    // compared with the size of the file written.
    ASSERT_GE(events_.size(), 3u);
    EXPECT_EQ(events_.front(),
              nlohmann::json(
                  {{"event", "Started"}, {"data", {{"contentLength", fs::file_size(installer)}}}}));
    EXPECT_EQ(events_.back(), nlohmann::json({{"event", "Finished"}}));
  }
}

TEST_F(WindowsInstallTest, RefusesEveryOtherPackageAndStartsNothing) {
  struct Case {
    const char *name;
    std::string file, signature, expected;
  };
  // The first three serve an intact package with a signature that does not fit: wrong key, wrong
  // version, wrong platform. The fourth reverses this, with a good signature over changed bytes.
  // Version and platform have messages of their own, since the signature itself names what it was
  // made for.
  const Case cases[] = {
      {"signed with another key", "installateur.exe", signature("autre-cle"),
       "Signature de la mise à jour invalide : installation annulée"},
      {"signed for an older release", "installateur.exe", signature("ancienne-version"),
       "Paquet de mise à jour refusé : il est signé pour la version 2.1.4, non pour la version "
       "2.1.6 annoncée ; installation annulée"},
      {"the Linux package", "installateur.exe", signature("autre-plateforme"),
       "Paquet de mise à jour refusé : il est signé pour linux-x86_64, non pour windows-x86_64 ; "
       "installation annulée"},
      {"altered by one byte", "installateur-altere.exe", signature("installateur"),
       "Signature de la mise à jour invalide : installation annulée"},
      {"not served", "absent.exe", signature("installateur"),
       "Téléchargement de la mise à jour impossible : le serveur répond 404"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    platform::testing::TempHome home;
    const auto program = new_program();
    auto outcome = install(program, c.file, c.signature, "passive");
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), c.expected);
    // The program must be alone in its folder again: a refused package may leave no file behind,
    // not even a partial one.
    EXPECT_EQ(folder_of(program), std::vector<fs::path>{program});
    EXPECT_EQ(read_file(program), "programme 2.1.5");
    EXPECT_TRUE(home.opener_calls().empty());
  }
}

TEST_F(WindowsInstallTest, GivesUpAPackageTooSlowToComeOrAnnouncedTooLargeLeavingNothing) {
  struct Case {
    const char *query, *expected;
  };
  // The query tells the loopback server how to misbehave while serving a good package. The last
  // case announces 1,200,000,000 bytes, far more than the file holds, and must be refused for its
  // size rather than its pace.
  const Case cases[] = {
      {"?trickle", "Téléchargement de la mise à jour impossible : connexion trop lente"},
      {"?stall", "Téléchargement de la mise à jour impossible : connexion trop lente"},
      {"?length=1200000000",
       "Téléchargement de la mise à jour impossible : paquet trop volumineux"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.query);
    platform::testing::TempHome home;
    const auto program = new_program();
    // The test pace takes the place of the usual limits, and install() sets the matching silence
    // limit along with it.
    auto outcome = install(program, std::string("installateur.exe") + c.query,
                           signature("installateur"), "passive", kTestPace);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), c.expected);
    EXPECT_EQ(folder_of(program), std::vector<fs::path>{program});
    EXPECT_TRUE(home.opener_calls().empty());
  }
}

TEST_F(WindowsInstallTest, RefusesWhenNothingCanBeWrittenBesideTheProgram) {
  // Built by hand instead of with new_program(), which would create the folder.
  const auto program = programs_.path() / "absent" / "tivoro-quorel.exe";
  auto outcome = install(program, "installateur.exe", signature("installateur"), "passive");
  ASSERT_FALSE(outcome.ok());
  // rfind with position 0 matches only at the start, so this compares the beginning of the
  // message; the system's own reason follows the colon and is not fixed here.
  EXPECT_EQ(
      outcome.error().rfind("Impossible d’écrire la mise à jour dans le dossier du logiciel (" +
                                platform::path_text(program.parent_path()) + ") : ",
                            0),
      0u)
      << outcome.error();
  // No event, not even "Started": the folder is found unusable before any download is reported.
  // The installation must not create the missing folder either.
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(fs::exists(program.parent_path()));
}

} // namespace
} // namespace updater
