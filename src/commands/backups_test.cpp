/*
 * Runs the backup commands against a temporary home folder and checks the exact names, bytes and
 * error texts they leave behind. Arguments are checked first and in order, so a refused call
 * creates nothing; an accepted one goes through a temporary file, a rename and, for automatic
 * backups, pruning to fourteen. Expected states are set up and read back with small helpers that
 * use the file system directly, not the commands. Tests that touch files make their own TempHome,
 * one per row in the tables, so no file carries over from one case to the next.
 */
#include "commands/backups.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/platform.hpp"
#include "platform/testing.hpp"

namespace {

namespace fs = std::filesystem;
using platform::testing::read_file;
using platform::testing::TempHome;

// Both conversions go through the platform layer, so that expected texts have the same form as the
// paths the commands answer.
std::string text(const fs::path &path) { return platform::path_text(path); }
fs::path path(const std::string &text) { return platform::path_from_text(text); }

// 29 bytes, the shortest content accepted. Cutting it to 28 loses the closing quote, which the
// first refusal case uses.
const std::string opening = R"({"format":"tivoro-sauvegarde")";
const std::string contenu = opening + R"(,"donnees":{}})";

// `base` is Documents when that folder exists, otherwise the home folder itself. The path is only
// computed; nothing is created.
fs::path folder_under(const fs::path &base) { return base / "TIVORO Sauvegardes" / "Agriculture"; }

// Binary mode keeps line ends as given. The stream is a temporary, so the file is flushed and
// closed when the statement ends. The parent folder must exist: a failed open is silent here and
// writes nothing.
void write_file(const fs::path &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Lists every entry, so a stray ".tmp" file or subfolder shows up in comparisons too. A missing
// folder throws and fails the test.
std::vector<std::string> names_in(const fs::path &folder) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder))
    names.push_back(text(entry.path().filename()));
  // Directory iteration has no fixed order; sorting makes the lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// Rows with two bad arguments fix the order of the checks: content, then time stamp, then kind.
TEST(SaveBackup, RefusesBadArgumentsInOrderAndWritesNothing) {
  struct Case {
    const char *name;
    std::string contenu, horodatage, motif, expected;
  };
  // Content is compared byte by byte from its start, so a blank, a byte-order mark or a space
  // after the colon is enough to refuse it. The oversized row has 29 + 59,999,972 = 60,000,001
  // bytes, one over the limit. Time stamps take 1 to 20 ASCII digits and hyphens, which also keeps
  // path separators out of the file name.
  const Case cases[] = {
      {"28 bytes", opening.substr(0, 28), "2026-03-14", "auto", "Contenu de sauvegarde invalide"},
      {"over 60,000,000 bytes", opening + std::string(60'000'000 - 28, ' '), "1", "auto",
       "Contenu de sauvegarde invalide"},
      {"leading blank", " " + contenu, "1", "auto", "Contenu de sauvegarde invalide"},
      {"byte-order mark", "\xEF\xBB\xBF" + contenu, "1", "auto", "Contenu de sauvegarde invalide"},
      {"spaced opening", R"({"format": "tivoro-sauvegarde"})", "1", "auto",
       "Contenu de sauvegarde invalide"},
      {"other first member", R"({"version":1,"format":"tivoro-sauvegarde"})", "1", "auto",
       "Contenu de sauvegarde invalide"},
      {"bad content before bad kind", "{}", "1", "Auto", "Contenu de sauvegarde invalide"},
      {"empty time stamp", contenu, "", "auto", "Horodatage invalide"},
      {"21 characters", contenu, std::string(21, '1'), "auto", "Horodatage invalide"},
      {"letter", contenu, "2026-03-1a", "auto", "Horodatage invalide"},
      {"colon", contenu, "09:15", "manuelle", "Horodatage invalide"},
      {"non-ASCII digit", contenu, "2026-\xD9\xA3", "auto", "Horodatage invalide"},
      {"path in time stamp", contenu, "../1", "auto", "Horodatage invalide"},
      {"bad stamp before bad kind", contenu, "x", "?", "Horodatage invalide"},
      {"kind in another case", contenu, "2026-03-14", "Auto", "Type de sauvegarde inconnu"},
      {"kind in capitals", contenu, "2026-03-14", "MANUELLE", "Type de sauvegarde inconnu"},
      {"near word", contenu, "2026-03-14", "manuel", "Type de sauvegarde inconnu"},
      {"empty kind", contenu, "2026-03-14", "", "Type de sauvegarde inconnu"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    // Created before the snapshot, so the tree comparison below shows only what the command itself
    // adds.
    fs::create_directory(home.home() / "Documents");
    const auto before = home.tree();
    const auto result = commands::save_backup(c.contenu, c.horodatage, c.motif);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.expected);
    // An unchanged tree also proves that the backup folder is not created before the arguments are
    // accepted.
    EXPECT_EQ(home.tree(), before);
  }
}

// A manual backup carries no kind word, only "sauvegarde-" and its time stamp. As time stamps hold
// no letters, a manual name can never start with "sauvegarde-auto-" and be pruned as an automatic
// one.
TEST(SaveBackup, NamesTheFileAfterTheKindAndTimeStamp) {
  struct Case {
    const char *motif, *horodatage, *file;
  };
  // The last two rows are the length limits of the time stamp: a single hyphen, and 20 digits.
  const Case cases[] = {
      {"auto", "2026-03-14", "sauvegarde-auto-2026-03-14.json"},
      {"manuelle", "2026-03-14-091502", "sauvegarde-2026-03-14-091502.json"},
      {"avant-restauration", "2026-03-14-091502", "avant-restauration-2026-03-14-091502.json"},
      {"manuelle", "-", "sauvegarde--.json"},
      {"manuelle", "12345678901234567890", "sauvegarde-12345678901234567890.json"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    TempHome home;
    fs::create_directory(home.home() / "Documents");
    const auto result = commands::save_backup(contenu, c.horodatage, c.motif);
    ASSERT_TRUE(result.ok()) << result.error();
    const fs::path folder = folder_under(home.home() / "Documents");
    EXPECT_EQ(result.value().path, text(folder / c.file));
    EXPECT_EQ(result.value().dossier, text(folder));
    // Exactly one name: the temporary file is gone once the rename has succeeded.
    EXPECT_EQ(names_in(folder), std::vector<std::string>{c.file});
    EXPECT_EQ(read_file(folder / c.file), contenu);
  }
}

// The text is not parsed as JSON: the bare opening, whose brace is never closed, is stored as it
// stands.
TEST(SaveBackup, StoresTheBareOpeningUnchanged) {
  TempHome home;
  const auto result = commands::save_backup(opening, "1", "manuelle");
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(read_file(path(result.value().path)), opening);
}

// The rename replaces an existing backup of the same name, so saving twice is not an error and the
// later text wins.
TEST(SaveBackup, SameKindAndTimeStampKeepsOneFileWithTheSecondText) {
  TempHome home;
  const std::string second = opening + R"(,"n":2})";
  ASSERT_TRUE(commands::save_backup(contenu, "2026-03-14", "manuelle").ok());
  const auto result = commands::save_backup(second, "2026-03-14", "manuelle");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(names_in(path(result.value().dossier)),
            std::vector<std::string>{"sauvegarde-2026-03-14.json"});
  EXPECT_EQ(read_file(path(result.value().path)), second);
}

TEST(SaveBackup, TruncatesAndReusesATemporaryFileLeftByAFailedSave) {
  TempHome home;
  const fs::path folder = folder_under(home.home());
  fs::create_directories(folder);
  // Longer than the new content on purpose: without truncation, 1000 - 43 = 957 old bytes would
  // remain after the 43 new ones and end up in the final backup.
  write_file(folder / "sauvegarde-7.json.tmp", std::string(1000, 'x'));
  const auto result = commands::save_backup(contenu, "7", "manuelle");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"sauvegarde-7.json"});
  EXPECT_EQ(read_file(folder / "sauvegarde-7.json"), contenu);
}

// Each block has its own TempHome, and the first is gone before the second is made.
TEST(BackupFolder, DocumentsWhenItExistsElseTheHomeFolder) {
  {
    TempHome home;
    fs::create_directory(home.home() / "Documents");
    EXPECT_EQ(commands::backup_folder().value(), folder_under(home.home() / "Documents"));
  }
  {
    TempHome home;
    EXPECT_EQ(commands::backup_folder().value(), folder_under(home.home()));
    EXPECT_TRUE(fs::is_directory(folder_under(home.home())));
    // Falling back to the home folder must not bring a Documents folder into being.
    EXPECT_FALSE(fs::exists(home.home() / "Documents"));
  }
}

// Four levels are missing here: "absent", "profil" and the two backup folders. A home folder that
// is known but does not exist yet is therefore no error.
TEST(BackupFolder, CreatesTheWholeChainUnderAMissingHomeFolder) {
  TempHome home;
  const fs::path missing = home.home() / "absent" / "profil";
  home.set_home(missing);
  const auto result = commands::save_backup(contenu, "1", "manuelle");
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_TRUE(fs::is_regular_file(folder_under(missing) / "sauvegarde-1.json"));
}

// An unknown home folder, unlike a missing one, stops both commands before they touch the disk or
// start the explorer.
TEST(BackupFolder, WithoutAHomeFolderNothingIsCreatedOrStarted) {
  TempHome home;
  home.unset_home();
  const auto before = home.tree();
  EXPECT_EQ(commands::save_backup(contenu, "1", "auto").error(), "Dossier utilisateur introuvable");
  EXPECT_EQ(commands::open_backup_folder().error(), "Dossier utilisateur introuvable");
  EXPECT_EQ(home.tree(), before);
  EXPECT_TRUE(home.opener_calls().empty());
}

TEST(SaveBackup, ReportsFileSystemFailuresWithTheirPrefix) {
  struct Case {
    const char *name;
    // Prepares the obstacle for one row, given the backup folder's path, which does not exist yet.
    // The lambdas capture nothing, so they convert to this plain function pointer.
    void (*arrange)(const fs::path &folder);
    const char *prefix;
  };
  // Each row blocks a later step than the one before: a file stands where the parent folder
  // belongs, a folder takes the temporary name, and a folder that isn't empty takes the final
  // name. The prefix tells which step failed.
  const Case cases[] = {
      {"folder cannot be created",
       [](const fs::path &folder) { write_file(folder.parent_path(), "a file"); },
       "Creation du dossier de sauvegarde : "},
      {"temporary file cannot be created",
       [](const fs::path &folder) { fs::create_directories(folder / "sauvegarde-1.json.tmp"); },
       "Ecriture de la sauvegarde : "},
      {"final name taken by a folder",
       [](const fs::path &folder) {
         fs::create_directories(folder / "sauvegarde-1.json" / "garde");
       },
       "Enregistrement de la sauvegarde : "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    c.arrange(folder_under(home.home()));
    const auto result = commands::save_backup(contenu, "1", "manuelle");
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.error().starts_with(c.prefix)) << result.error();
    // Only the presence of the system error number is checked, as its value depends on the
    // platform.
    EXPECT_NE(result.error().find(" (os error "), std::string::npos) << result.error();
  }
}

// The new text is fully written before the rename, so after a failure it can still be read from
// the temporary file, and whatever held the final name is untouched.
TEST(SaveBackup, AFailedRenameLeavesTheTemporaryFileAndTheOldBackup) {
  TempHome home;
  const fs::path folder = folder_under(home.home());
  fs::create_directories(folder / "sauvegarde-1.json" / "garde");
  ASSERT_FALSE(commands::save_backup(contenu, "1", "manuelle").ok());
  EXPECT_TRUE(fs::is_directory(folder / "sauvegarde-1.json" / "garde"));
  EXPECT_EQ(read_file(folder / "sauvegarde-1.json.tmp"), contenu);
}

// The two-digit padding makes name order equal day order: "2026-01-09" sorts before "2026-01-10",
// whereas "2026-01-9" would not. The text takes 10 characters and a terminator of the 16.
std::string day(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "2026-01-%02d", n);
  return text;
}

TEST(SaveBackup, KeepsAtMostFourteenAutomaticBackups) {
  TempHome home;
  const fs::path folder = folder_under(home.home());
  fs::create_directories(folder);
  // Fills the store to its limit, so that the save of day 15 makes fifteen and must remove exactly
  // one.
  for (int n = 1; n <= 14; ++n)
    write_file(folder / ("sauvegarde-auto-" + day(n) + ".json"), "x");
  // These three must neither be counted nor removed. The ".tmp" file would sort before all the
  // others if it were taken for an automatic backup.
  write_file(folder / "sauvegarde-2026-01-01.json", "manual");
  write_file(folder / "avant-restauration-2026-01-01.json", "safety");
  write_file(folder / "sauvegarde-auto-2026-01-00.json.tmp", "left over");

  ASSERT_TRUE(commands::save_backup(contenu, day(15), "auto").ok());
  auto names = names_in(folder);
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string &n) {
                            return n.ends_with(".json") && n.starts_with("sauvegarde-auto-");
                          }),
            14);
  EXPECT_FALSE(fs::exists(folder / "sauvegarde-auto-2026-01-01.json"));
  EXPECT_TRUE(fs::exists(folder / "sauvegarde-auto-2026-01-02.json"));
  EXPECT_TRUE(fs::exists(folder / "sauvegarde-2026-01-01.json"));
  EXPECT_TRUE(fs::exists(folder / "avant-restauration-2026-01-01.json"));
  EXPECT_TRUE(fs::exists(folder / "sauvegarde-auto-2026-01-00.json.tmp"));

  // Rewriting the same day's file keeps the count.
  ASSERT_TRUE(commands::save_backup(contenu, day(15), "auto").ok());
  // The fifteenth day's file is replaced, not added, so no second backup is pruned.
  EXPECT_EQ(names_in(folder), names);
}

// The order is that of the names, not of dates or contents: "0000" sorts before "2026-01-01" and
// "zz" after every date. Twelve dated files and these two make fourteen; the save of day 13 makes
// fifteen, so "0000" goes and "zz" keeps its place among the fourteen.
TEST(SaveBackup, PrunesByNameWhateverTheFileHolds) {
  TempHome home;
  const fs::path folder = folder_under(home.home());
  fs::create_directories(folder);
  write_file(folder / "sauvegarde-auto-zz.json", "user copy");
  write_file(folder / "sauvegarde-auto-0000.json", "user copy");
  for (int n = 1; n <= 12; ++n)
    write_file(folder / ("sauvegarde-auto-" + day(n) + ".json"), "x");

  ASSERT_TRUE(commands::save_backup(contenu, day(13), "auto").ok());
  EXPECT_FALSE(fs::exists(folder / "sauvegarde-auto-0000.json"));
  EXPECT_TRUE(fs::exists(folder / "sauvegarde-auto-zz.json"));
  EXPECT_TRUE(fs::exists(folder / "sauvegarde-auto-2026-01-01.json"));

  // Manual backups are never pruned.
  for (int n = 1; n <= 20; ++n)
    ASSERT_TRUE(commands::save_backup(contenu, day(n), "manuelle").ok());
  // Fourteen automatic files, untouched by the twenty manual saves.
  EXPECT_EQ(names_in(folder).size(), 14u + 20u);
}

// The filter reads only the entry's name, so the listing needs no real files. The part after
// "sauvegarde-auto-" may hold letters, the comparison is case-sensitive, and an entry without a
// name is skipped.
TEST(AutoBackupFilter, OnlyValidNamesOfAutomaticBackups) {
  const fs::path folder = "dossier";
  const std::vector<platform::FolderEntry> listing = {
      {folder / "sauvegarde-auto-2026-01-01.json", "sauvegarde-auto-2026-01-01.json"},
      {folder / "sauvegarde-2026-01-01.json", "sauvegarde-2026-01-01.json"},
      {folder / "sauvegarde-auto-2026-01-01.json.tmp", "sauvegarde-auto-2026-01-01.json.tmp"},
      {folder / "unreadable", std::nullopt},
      {folder / "Sauvegarde-auto-1.json", "Sauvegarde-auto-1.json"},
      {folder / "sauvegarde-auto-zz.json", "sauvegarde-auto-zz.json"},
  };
  EXPECT_EQ(commands::list_auto_backups(listing),
            (std::vector<fs::path>{folder / "sauvegarde-auto-2026-01-01.json",
                                   folder / "sauvegarde-auto-zz.json"}));
}

// Neither Documents nor the backup folder exists beforehand, so opening also covers the first use
// of the store.
TEST(OpenBackupFolder, CreatesTheFolderStartsTheExplorerAndAnswersThePath) {
  TempHome home;
  const auto result = commands::open_backup_folder();
  ASSERT_TRUE(result.ok()) << result.error();
  const fs::path folder = folder_under(home.home());
  EXPECT_EQ(result.value(), text(folder));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(home.opened_paths(1), std::vector<std::string>{text(folder)});
}

TEST(OpenBackupFolder, AnOpenerThatCannotStartIsReported) {
  TempHome home;
  home.remove_opener();
  const auto result = commands::open_backup_folder();
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(result.error().starts_with("Ouverture du dossier impossible : ")) << result.error();
  // Error 2 means "file not found" on both Linux and Windows.
  EXPECT_TRUE(result.error().ends_with(" (os error 2)")) << result.error();
}

} // namespace
