#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/platform.hpp"
#include "platform/testing.hpp"

namespace {

namespace fs = std::filesystem;
using platform::testing::TempHome;

TEST(UserFolders, ReadTheDesktopUserDirsWithHomeFallbacks) {
  struct Case {
    const char *name, *dirs;
    fs::path documents, downloads; // relative to the home folder unless absolute
  };
  const Case cases[] = {
      {"no file", nullptr, "Documents", "Downloads"},
      {"home-relative",
       "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\nXDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n",
       "Mes documents", "Téléchargements"},
      {"absolute, escaped, trailing slash", "# comment\n  XDG_DOCUMENTS_DIR=\"/srv/d\\\"oc/\"\n",
       "/srv/d\"oc", "Downloads"},
      {"the home folder itself", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n", "Documents", ""},
      {"relative path ignored", "XDG_DOCUMENTS_DIR=\"docs\"\n", "Documents", "Downloads"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A new home for each case keeps a user-dirs.dirs file written by one case from being read by
    // the next.
    TempHome home;
    if (c.dirs) {
      fs::create_directory(home.home() / ".config");
      std::ofstream(home.home() / ".config" / "user-dirs.dirs") << c.dirs;
    }
    // An empty path stands for the home folder itself. Joining it would give "home/" with a
    // trailing separator, which compares unequal to the plain home path.
    const auto expected = [&](const fs::path &p) {
      return p.is_absolute() ? p : p.empty() ? home.home() : home.home() / p;
    };
    EXPECT_EQ(platform::documents_folder(home.home()), expected(c.documents));
    EXPECT_EQ(platform::downloads_folder(home.home()), expected(c.downloads));
  }
}

TEST(HomeFolder, UnsetEmptyOrRelativeIsNone) {
  TempHome home;
  EXPECT_EQ(platform::home_folder(), home.home());
  for (const char *value : {"", "relative/home"}) {
    platform::testing::set_variable("HOME", std::string(value));
    EXPECT_FALSE(platform::home_folder().has_value()) << value;
  }
  home.unset_home();
  EXPECT_FALSE(platform::home_folder().has_value());
}

TEST(PathText, UndecodableBytesBecomeReplacementCharacters) {
  EXPECT_EQ(platform::path_text("/tmp/caf\xC3\xA9"), "/tmp/caf\xC3\xA9");
  // 0xE9 announces a three-byte sequence but "/" cannot continue one, so only that byte is
  // replaced and "/x" survives.
  EXPECT_EQ(platform::path_text("/tmp/caf\xE9/x"), "/tmp/caf\xEF\xBF\xBD/x");
  // These bytes would encode the surrogate U+D800, which UTF-8 forbids. The decoder then moves on
  // one byte at a time, hence three replacement characters.
  EXPECT_EQ(platform::path_text("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(ListFolder, NamesThatAreNotUnicodeHaveNoName) {
  TempHome home;
  // 0xFF never occurs in UTF-8. The entry must still be listed, only without a name.
  std::ofstream(home.home() / "sauvegarde-auto-\xFF.json") << "x";
  const auto listing = platform::list_folder(home.home());
  ASSERT_TRUE(listing.ok());
  ASSERT_EQ(listing.value().size(), 1u);
  EXPECT_FALSE(listing.value()[0].name.has_value());
}

TEST(CreatePrivateFolder, CreatesMissingParentsAndAFolderOnlyTheUserEnters) {
  TempHome home;
  const fs::path folder = home.temp() / "absent" / "prive";
  ASSERT_TRUE(platform::create_private_folder(folder).ok());
  EXPECT_EQ(fs::symlink_status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(platform::create_private_folder(folder).ok()) << "an existing private folder is fine";
}

TEST(CreatePrivateFolder, RefusesWhatSomeoneElseCouldHavePlanted) {
  TempHome home;
  const fs::path folder = home.temp() / "tivoro-rapports";
  std::ofstream(home.temp() / "file") << "x";
  fs::create_symlink(home.temp() / "file", folder);
  EXPECT_EQ(platform::create_private_folder(folder).error(),
            folder.string() + " est un lien symbolique");
  fs::remove(folder);
  std::ofstream(folder) << "x";
  EXPECT_EQ(platform::create_private_folder(folder).error(),
            folder.string() + " n’est pas un dossier");
  fs::remove(folder);
  fs::create_directory(folder);
  // Owner 0700 plus group read 0040 and group execute 0010 gives the 0750 quoted in the message.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(platform::create_private_folder(folder).error(),
            folder.string() + " est ouvert aux autres utilisateurs (droits 0750)");
  // Giving a folder to another user takes root rights, so the ownership refusal is checked only
  // when the tests run as root.
  if (::geteuid() == 0) {
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_EQ(::chown(folder.c_str(), 4321, 4321), 0);
    EXPECT_EQ(platform::create_private_folder(folder).error(),
              folder.string() + " appartient à un autre utilisateur");
  }
}

TEST(RunOpener, GivesThePathAsOneArgumentAndReportsTheExitCode) {
  TempHome home;
  home.set_opener_exit_code(7);
  // A shell would split this name at the spaces and the line break and run the part in "$(...)".
  // It has to arrive unchanged as a single argument.
  const fs::path odd = home.temp() / "a b;$(touch x)&'\"\n.html";
  const auto ended = platform::run_opener(platform::Opener::command_interpreter, odd);
  ASSERT_TRUE(ended.ok()) << ended.error();
  // A non-zero exit is a result, not a failure to run: ok() is true while success() is false.
  EXPECT_EQ(ended.value().code, 7u);
  EXPECT_FALSE(ended.value().success());
  const auto calls = home.opener_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::vector<std::string>{odd.string()});
  EXPECT_FALSE(fs::exists(home.temp() / "x"));
}

} // namespace
