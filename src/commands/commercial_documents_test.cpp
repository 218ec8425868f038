/*
 * Checks that a sale document is refused before anything is written, or else written unchanged to
 * a new file in the private temporary folder and handed to the opener. The fixture gives every
 * test a fresh TempHome; within one test the folder and the recorded opener calls build up across
 * calls. PinnedClock fixes the time where a test must predict the file name or make the clock
 * fail. Later failures are told apart by what remains: an empty folder after a clock error, the
 * finished file after an opener error.
 */
#include "commands/commercial_documents.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/platform.hpp"
#include "platform/testing.hpp"

namespace {

namespace fs = std::filesystem;
using platform::testing::PinnedClock;
using platform::testing::read_file;
using platform::testing::TempHome;

// Contains a valid opening and is well within the size limits, so the rows that use it fail only
// on their other arguments.
const std::string html = "<!doctype html><html lang=\"fr\"><body>Facture</body></html>";

class OpenCommercialDocument : public ::testing::Test {
protected:
  TempHome home;
  // Computes the path only; the command has to create the folder.
  fs::path folder() const { return home.temp() / "tivoro-documents-commerciaux"; }
};

TEST_F(OpenCommercialDocument, RefusesInArgumentOrderAndWritesNothing) {
  struct Case {
    const char *name;
    std::string html, reference, kind, expected;
  };
  const std::string bad_html = "Document HTML invalide ou trop volumineux";
  const std::string bad_reference = "Reference de vente invalide";
  const std::string bad_kind = "Type de document invalide";
  // The opening has 15 bytes, so the second row has 15 + 1,999,986 = 2,000,001, one over the
  // limit. References are tested byte by byte, which refuses both UTF-8 bytes of "é". The last row
  // looks like "Reçu" on screen but spells the cedilla as a separate character, so its bytes
  // differ from the accepted word.
  const Case cases[] = {
      {"14 bytes", "<!doctype html", "VTE-0001", "Facture", bad_html},
      {"2,000,001 bytes", "<!doctype html>" + std::string(2'000'000 - 14, 'x'), "VTE-0001",
       "Facture", bad_html},
      {"opening in capitals", "<!DOCTYPE html>", "VTE-0001", "Facture", bad_html},
      {"byte-order mark", "\xEF\xBB\xBF" + html, "VTE-0001", "Facture", bad_html},
      {"leading blank", " " + html, "VTE-0001", "Facture", bad_html},
      {"document and reference both wrong", "", "REC-0001", "Facture", bad_html},
      {"prefix in lower case", html, "vte-0001", "Facture", bad_reference},
      {"underscore", html, "VTE-00_1", "Facture", bad_reference},
      {"blank", html, "VTE-0 1", "Facture", bad_reference},
      {"accented letter", html, "VTE-é", "Facture", bad_reference},
      {"path separator", html, "VTE-/../x", "Facture", bad_reference},
      {"payment code", html, "REC-0001", "Reçu", bad_reference},
      {"too short", html, "VTE", "Facture", bad_reference},
      {"without cedilla", html, "VTE-0001", "Recu", bad_kind},
      {"lower case", html, "VTE-0001", "facture", bad_kind},
      {"capitals", html, "VTE-0001", "REÇU", bad_kind},
      {"combining cedilla", html, "VTE-0001", "Rec\xCC\xA7u", bad_kind},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = home.tree();
    const auto result = commands::open_commercial_document(c.html, c.reference, c.kind);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.expected);
    // The shared home must stay unchanged through every row, so not even the document folder may
    // appear.
    EXPECT_EQ(home.tree(), before);
  }
  EXPECT_TRUE(home.opener_calls().empty());
}

TEST_F(OpenCommercialDocument, WritesTheDocumentAndHandsItToTheOpener) {
  struct Case {
    std::string html, reference, kind;
  };
  // The second row is the smallest input accepted: the bare 15-byte opening, and a reference with
  // nothing after "VTE-".
  const Case cases[] = {
      {html, "VTE-0001", "Facture"},
      {"<!doctype html>", "VTE-", "Reçu"},
      {html, "VTE-0001-Az9", "Reçu"},
  };
  std::int64_t time = 1'773'480'000'000'000'000;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind + " " + c.reference);
    // The clock moves on by one nanosecond per row and is pinned to that value, so the expected
    // name can be built exactly. The first row gives "Facture-VTE-0001-", the process number and
    // "-1773480000000000001.html".
    PinnedClock clock(++time);
    ASSERT_TRUE(commands::open_commercial_document(c.html, c.reference, c.kind).ok());
    const fs::path document =
        folder() / platform::path_from_text(c.kind + "-" + c.reference + "-" +
                                            std::to_string(platform::process_id()) + "-" +
                                            std::to_string(time) + ".html");
    EXPECT_EQ(read_file(document), c.html);
    // The calls of all rows collect in one home, so the latest one is this row's.
    EXPECT_EQ(home.opened_paths().back(), platform::path_text(document));
  }
  // Where users share the temporary folder, the document folder must have mode 0700, open to its
  // owner alone.
  if (TempHome::shares_temp_folder()) {
    EXPECT_EQ(fs::status(folder()).permissions() & fs::perms::all, fs::perms::owner_all);
  }
}

// The clock runs freely here: the nanoseconds in the name are what keeps two documents of the same
// sale apart.
TEST_F(OpenCommercialDocument, TwoDocumentsOfOneSaleGiveTwoFiles) {
  ASSERT_TRUE(commands::open_commercial_document(html, "VTE-0001", "Facture").ok());
  ASSERT_TRUE(commands::open_commercial_document(html, "VTE-0001", "Facture").ok());
  EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 2);
}

// The document is written before the opener runs, so a bad exit code and an opener that can't
// start each leave their file behind, two in all.
TEST_F(OpenCommercialDocument, AFailedOpenerIsAnErrorAndTheFileStays) {
  home.set_opener_exit_code(1);
  EXPECT_EQ(commands::open_commercial_document(html, "VTE-0002", "Facture").error(),
            "Ouverture du document echouee : exit code: 1");
  home.remove_opener();
  const auto missing = commands::open_commercial_document(html, "VTE-0002", "Facture");
  EXPECT_TRUE(missing.error().starts_with("Navigateur indisponible : ")) << missing.error();
  EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 2);
}

TEST_F(OpenCommercialDocument, ClockBefore1970WritesNoDocument) {
  PinnedClock clock(-1);
  EXPECT_EQ(commands::open_commercial_document(html, "VTE-0001", "Reçu").error(),
            "second time provided was later than self");
  // The folder is created before the clock is read, so it exists here but holds nothing. On a
  // missing folder is_empty would throw.
  EXPECT_TRUE(fs::is_empty(folder()));
}

// The temporary folder is shared between users: a folder planted there by someone else, or
// left open to others, is never written into.
TEST_F(OpenCommercialDocument, RefusesATemporaryFolderThatIsNotPrivate) {
  if (!TempHome::shares_temp_folder())
    GTEST_SKIP() << "the temporary folder is the user's own";
  const fs::path elsewhere = home.temp() / "planted";
  fs::create_directory(elsewhere);
  fs::create_directory_symlink(elsewhere, folder());
  auto result = commands::open_commercial_document(html, "VTE-0001", "Facture");
  EXPECT_EQ(result.error(),
            "Dossier temporaire : " + platform::path_text(folder()) + " est un lien symbolique");
  // Nothing may arrive through the link in the folder it points to.
  EXPECT_TRUE(fs::is_empty(elsewhere));

  // Removes the link itself, not the folder behind it.
  fs::remove(folder());
  fs::create_directory(folder());
  // The rights are set separately, because the process's umask may have narrowed those of the new
  // folder.
  fs::permissions(folder(), fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  result = commands::open_commercial_document(html, "VTE-0001", "Facture");
  EXPECT_EQ(result.error(), "Dossier temporaire : " + platform::path_text(folder()) +
                                " est ouvert aux autres utilisateurs (droits 0777)");
  EXPECT_TRUE(fs::is_empty(folder()));
  EXPECT_TRUE(home.opener_calls().empty());
}

} // namespace
