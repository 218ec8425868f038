/*
 * Exercises the three report commands on a temporary home, comparing exact error texts, file names
 * and bytes. Input checks come first, then home, Downloads and clock, then the new file, and last
 * the opener; the tests fix that order by making several steps fail at once or by comparing the
 * directory tree before and after. PDF input is made by pdf_bytes and encoded by base64, an
 * encoder of the tests' own, so the decoder under test is not checked against itself. PinnedClock
 * is used where a file name must be known beforehand.
 */
#include "commands/reports.hpp"

#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "platform/platform.hpp"
#include "platform/testing.hpp"

namespace {

namespace fs = std::filesystem;
using platform::testing::PinnedClock;
using platform::testing::read_file;
using platform::testing::TempHome;

// Both go through the platform layer, as the answers of the commands do, so the two sides compare
// alike.
std::string text(const fs::path &path) { return platform::path_text(path); }
fs::path path(const std::string &text) { return platform::path_from_text(text); }

// Nineteen digits, the length of current nanosecond times, and the length the file name patterns
// below expect.
const std::int64_t pinned = 1'773'480'000'123'456'789;

// A PDF of `size` bytes and its Base64 text.
std::string pdf_bytes(std::size_t size) {
  // The header has 9 bytes; the rest is filled with "%". Sizes under 9 would cut the header
  // itself.
  std::string bytes = "%PDF-1.7\n";
  bytes.resize(size, '%');
  return bytes;
}

// Standard alphabet with padding. 100 bytes give 33 full groups, or 132 symbols; the byte left
// over gives two symbols and "==", 136 in all.
std::string base64(const std::string &bytes) {
  static const char symbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Written as a sum, because `size() - 2` would wrap around for texts of fewer than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts keep bytes above 0x7F from turning negative where char is signed, which would
    // spoil the bits of their neighbours.
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6)
      out += symbols[(v >> s) & 63];
  }
  // One byte left over fills 8 of 12 bits and two fill 16 of 18; the spare low bits are zero, as a
  // strict decoder demands.
  if (bytes.size() - i == 1) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out = out + symbols[(v >> 18) & 63] + symbols[(v >> 12) & 63] + "==";
  } else if (bytes.size() - i == 2) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out = out + symbols[(v >> 18) & 63] + symbols[(v >> 12) & 63] + symbols[(v >> 6) & 63] + "=";
  }
  return out;
}

// A home with the Downloads folder that the CSV and PDF commands need but never create.
struct WithDownloads : TempHome {
  WithDownloads() { fs::create_directory(home() / "Downloads"); }
  fs::path downloads() const { return home() / "Downloads"; }
};

TEST(SaveReportCsv, RefusesNamesAndSizesFirstAndWritesNothing) {
  struct Case {
    const char *name;
    std::string filename, content;
  };
  // The refused names differ from an accepted one in case, extension, folder or stem. The last row
  // has a good name and is one byte too long.
  const Case cases[] = {
      {"stem in capitals", "Stocks-tivoro.csv", ""},
      {"extension in capitals", "stocks-tivoro.CSV", ""},
      {"folder in front", "../stocks-tivoro.csv", ""},
      {"PDF name", "stocks-tivoro.pdf", ""},
      {"stem alone", "stocks-tivoro", ""},
      {"unknown report", "ventes-tivoro.csv", ""},
      {"empty name", "", ""},
      {"8,000,001 bytes", "stocks-tivoro.csv", std::string(8'000'001, 'a')},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    WithDownloads home;
    // If the home folder were looked up first, the error would be "Dossier utilisateur
    // introuvable" instead.
    home.unset_home(); // the name is refused even without a home folder
    const auto before = home.tree();
    const auto result = commands::save_report_csv(c.filename, c.content);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "Nom de CSV invalide ou contenu trop volumineux");
    EXPECT_EQ(home.tree(), before);
  }
}

TEST(SaveReportCsv, WritesANewFileNamedAfterTheStemAndTheTime) {
  // The stems are spelled out instead of being taken from report_stems, so a change to that
  // constant fails here.
  for (const std::string stem :
       {"rapport-general-tivoro", "producteurs-tivoro", "exploitations-tivoro", "recoltes-tivoro",
        "stocks-tivoro", "finances-tivoro"}) {
    SCOPED_TRACE(stem);
    WithDownloads home;
    // A byte-order mark, an accented letter and CRLF line ends: the bytes must reach the file
    // without any conversion.
    const std::string content = "\xEF\xBB\xBF\"Nom\";\"Quantité\"\r\n\"Mil\";\"12\"";
    const auto result = commands::save_report_csv(stem + ".csv", content);
    ASSERT_TRUE(result.ok()) << result.error();
    const fs::path written = path(result.value());
    EXPECT_EQ(written.parent_path(), home.downloads());
    EXPECT_TRUE(std::regex_match(text(written.filename()), std::regex(stem + "-[0-9]{19}\\.csv")))
        << result.value();
    EXPECT_EQ(read_file(written), content);
  }
}

// Both ends of the accepted range; 8,000,001 bytes are refused above.
TEST(SaveReportCsv, AcceptsEmptyAndLargestContents) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{8'000'000}}) {
    WithDownloads home;
    const auto result = commands::save_report_csv("stocks-tivoro.csv", std::string(size, ';'));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(fs::file_size(path(result.value())), size);
  }
}

// Neither a bad exit code nor an opener that can't start turns a saved CSV into an error.
TEST(SaveReportCsv, StartsTheOpenerWithThePathAndDoesNotNeedIt) {
  {
    WithDownloads home;
    home.set_opener_exit_code(4);
    const auto result = commands::save_report_csv("finances-tivoro.csv", "x");
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(home.opened_paths(1), std::vector<std::string>{result.value()});
  }
  {
    WithDownloads home;
    home.remove_opener();
    EXPECT_TRUE(commands::save_report_csv("finances-tivoro.csv", "x").ok());
  }
}

TEST(ReportFiles, HomeDownloadsAndClockFailuresInOrder) {
  struct Case {
    const char *name;
    bool home, downloads;
    std::int64_t clock;
    const char *csv, *pdf;
  };
  // The second row has two faults and must report the home folder, which is checked before the
  // clock. The CSV and PDF texts for a missing Downloads folder differ in their accents.
  const Case cases[] = {
      {"no home folder", false, true, pinned, "Dossier utilisateur introuvable",
       "Dossier utilisateur introuvable"},
      {"no home folder and a clock before 1970", false, true, -5, "Dossier utilisateur introuvable",
       "Dossier utilisateur introuvable"},
      {"no Downloads folder", true, false, pinned, "Dossier Telechargements introuvable",
       "Dossier Téléchargements introuvable"},
      {"clock before 1970", true, true, -1, "second time provided was later than self",
       "second time provided was later than self"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    if (c.downloads)
      fs::create_directory(home.home() / "Downloads");
    // Rows without a home still have a Downloads folder on disk, so only the unknown home can be
    // the cause.
    if (!c.home)
      home.unset_home();
    PinnedClock clock(c.clock);
    const auto before = home.tree();
    EXPECT_EQ(commands::save_report_csv("stocks-tivoro.csv", "a;b").error(), c.csv);
    // 100 bytes is the smallest PDF accepted, so the call passes the content checks and reaches
    // the step under test.
    EXPECT_EQ(commands::save_report_pdf("stocks-tivoro.pdf", base64(pdf_bytes(100))).error(),
              c.pdf);
    EXPECT_EQ(home.tree(), before);
    EXPECT_TRUE(home.opener_calls().empty());
  }
}

// With the clock pinned, both commands arrive at names already taken. They must fail at creation,
// not truncate the file or pick another name.
TEST(ReportFiles, NeverReplaceAnExistingFile) {
  WithDownloads home;
  PinnedClock clock(pinned);
  const fs::path csv = home.downloads() / "stocks-tivoro-1773480000123456789.csv";
  const fs::path pdf = home.downloads() / "stocks-tivoro-1773480000123456789.pdf";
  std::ofstream(csv) << "earlier";
  std::ofstream(pdf) << "earlier";

  const auto saved_csv = commands::save_report_csv("stocks-tivoro.csv", "later");
  ASSERT_FALSE(saved_csv.ok());
  EXPECT_TRUE(saved_csv.error().starts_with("Creation du CSV : ")) << saved_csv.error();
  // Only the closing bracket of the system error is checked, as the number for an existing file
  // differs between platforms.
  EXPECT_TRUE(saved_csv.error().ends_with(")")) << saved_csv.error();
  const auto saved_pdf = commands::save_report_pdf("stocks-tivoro.pdf", base64(pdf_bytes(100)));
  ASSERT_FALSE(saved_pdf.ok());
  EXPECT_TRUE(saved_pdf.error().starts_with("Création du PDF : ")) << saved_pdf.error();
  EXPECT_EQ(read_file(csv), "earlier");
  EXPECT_EQ(read_file(pdf), "earlier");
}

// With a free clock the nanoseconds alone separate two saves of the same report.
TEST(ReportFiles, TwoSavesOfOneReportGiveTwoFiles) {
  WithDownloads home;
  const auto first = commands::save_report_csv("stocks-tivoro.csv", "1");
  const auto second = commands::save_report_csv("stocks-tivoro.csv", "2");
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_NE(first.value(), second.value());
  EXPECT_EQ(read_file(path(first.value())), "1");
  EXPECT_EQ(read_file(path(second.value())), "2");
}

TEST(SaveReportPdf, RefusesInOrderWithTheExactTextsAndWritesNothing) {
  const std::string good = base64(pdf_bytes(120));
  // 101 bytes leave two after the last full group, so the text ends in a single "=". Dropping it
  // leaves 135 characters, which is not a multiple of four.
  const std::string padded = base64(pdf_bytes(101));
  std::string with_break = good;
  // One character, not the text "\n": GCC 12 (12.2, Debian 12's compiler) warns falsely at -O3
  // that inserting a text may copy over itself (-Wrestrict).
  with_break.insert(76, 1, '\n');
  // The two bytes in front make the encoded text begin with "+/", the symbols that the URL-safe
  // alphabet replaces by "-_".
  std::string url_safe = base64("\xFB\xFF" + pdf_bytes(120));
  // Ends in "////"; a lenient decoder reads the byte put in place of the last "/" as that "/".
  std::string high_last = base64(pdf_bytes(120) + "\xFF\xFF\xFF");
  // 120 + 3 bytes encode to 164 symbols without padding, so the replaced one is at offset 163.
  high_last.back() = '\xF3';
  struct Case {
    const char *name;
    std::string filename, content, expected;
  };
  // The messages name the byte value and the offset counted from 0: the line break is 10 at 76,
  // "-" is 45 at 0. In "QR==" the symbol "R" stands for 17, or 010001, whose last four bits belong
  // to no byte and must be zero. The oversized row holds only invalid symbols, so its text shows
  // that the size is checked before decoding. The last rows decode well but are too short or lack
  // "%PDF-".
  const Case cases[] = {
      {"CSV name", "stocks-tivoro.csv", good, "Nom de PDF invalide ou contenu trop volumineux"},
      {"stem in capitals", "STOCKS-tivoro.pdf", good,
       "Nom de PDF invalide ou contenu trop volumineux"},
      {"20,000,001 bytes, not decoded", "stocks-tivoro.pdf", std::string(20'000'001, '!'),
       "Nom de PDF invalide ou contenu trop volumineux"},
      {"missing final padding", "stocks-tivoro.pdf", padded.substr(0, padded.size() - 1),
       "Décodage du PDF : Invalid input length."},
      {"line break", "stocks-tivoro.pdf", with_break,
       "Décodage du PDF : Invalid symbol 10, offset 76."},
      {"URL-safe alphabet", "stocks-tivoro.pdf", "-_" + url_safe.substr(2),
       "Décodage du PDF : Invalid symbol 45, offset 0."},
      {"symbol after padding", "stocks-tivoro.pdf", "QQ==QUJD",
       "Décodage du PDF : Invalid symbol 61, offset 2."},
      {"too much padding", "stocks-tivoro.pdf", "QUJD====", "Décodage du PDF : Invalid padding"},
      {"byte above 0x7F for a symbol", "stocks-tivoro.pdf",
       "S\xF3"
       "bsbG8=",
       "Décodage du PDF : Invalid symbol 243, offset 1."},
      {"byte above 0x7F for the last symbol of a whole PDF", "stocks-tivoro.pdf", high_last,
       "Décodage du PDF : Invalid symbol 243, offset 163."},
      {"spare bits set", "stocks-tivoro.pdf",
       "QR==", "Décodage du PDF : Invalid last symbol 82, offset 1."},
      {"99 bytes", "stocks-tivoro.pdf", base64(pdf_bytes(99)), "Fichier PDF invalide"},
      {"%PDF without hyphen", "stocks-tivoro.pdf", base64("%PDF1" + std::string(100, '1')),
       "Fichier PDF invalide"},
      {"signature in lower case", "stocks-tivoro.pdf", base64("%pdf-" + std::string(100, '1')),
       "Fichier PDF invalide"},
      {"empty", "stocks-tivoro.pdf", "", "Fichier PDF invalide"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    WithDownloads home;
    const auto before = home.tree();
    const auto result = commands::save_report_pdf(c.filename, c.content);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.expected);
    EXPECT_EQ(home.tree(), before);
    EXPECT_TRUE(home.opener_calls().empty());
  }
}

// The command succeeds in every row, since the file is written by then; the opener only decides
// `opened`.
TEST(SaveReportPdf, WritesTheDecodedBytesAndSaysWhetherTheOpenerSucceeded) {
  struct Case {
    const char *name;
    int exit_code;
    bool opener, opened;
  };
  const Case cases[] = {
      {"opener ends with 0", 0, true, true},
      {"opener ends with 3", 3, true, false},
      {"no opener", 0, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    WithDownloads home;
    home.set_opener_exit_code(c.exit_code);
    if (!c.opener)
      home.remove_opener();
    const std::string bytes = pdf_bytes(100);
    const auto result = commands::save_report_pdf("recoltes-tivoro.pdf", base64(bytes));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value().opened, c.opened);
    const fs::path written = path(result.value().path);
    EXPECT_TRUE(
        std::regex_match(text(written.filename()), std::regex("recoltes-tivoro-[0-9]{19}\\.pdf")));
    EXPECT_EQ(read_file(written), bytes);
    // Without an opener there is no recorded call to compare.
    if (c.opener) {
      EXPECT_EQ(home.opened_paths(), std::vector<std::string>{result.value().path});
    }
  }
}

// Every test gets a fresh temporary folder; folder() only names the report folder, which the
// command must create.
class OpenReportDocument : public ::testing::Test {
protected:
  TempHome home;
  fs::path folder() const { return home.temp() / "tivoro-rapports"; }
};

TEST_F(OpenReportDocument, RefusesPagesOfTheWrongSizeOrOpening) {
  // The last page has 15 + 3,999,986 = 4,000,001 bytes, one over the limit. The others are a byte
  // short or don't start with the exact lower-case opening.
  const std::string cases[] = {
      "<!doctype html",
      "<!DOCTYPE html>",
      "\xEF\xBB\xBF<!doctype html>",
      " <!doctype html>",
      "<!doctype html>" + std::string(4'000'000 - 14, 'x'),
  };
  const auto before = home.tree();
  for (const auto &html : cases) {
    EXPECT_EQ(commands::open_report_document(html).error(),
              "Rapport HTML invalide ou trop volumineux");
  }
  EXPECT_EQ(home.tree(), before);
}

// The pinned clock makes the page's name predictable, and makes the second call ask for the same
// name. The 15-byte opening alone is the smallest page accepted.
TEST_F(OpenReportDocument, WritesANewPageInItsOwnFolderAndWaitsForTheOpener) {
  PinnedClock clock(pinned);
  const std::string html = "<!doctype html>";
  const auto result = commands::open_report_document(html);
  ASSERT_TRUE(result.ok()) << result.error();
  const fs::path page = folder() / ("rapport-" + std::to_string(platform::process_id()) + "-" +
                                    std::to_string(pinned) + ".html");
  EXPECT_EQ(read_file(page), html);
  EXPECT_EQ(home.opened_paths(), std::vector<std::string>{text(page)});
  if (TempHome::shares_temp_folder()) {
    // Mode 0700: where the temporary folder is shared, other users can't get into the report
    // folder.
    EXPECT_EQ(fs::status(folder()).permissions() & fs::perms::all, fs::perms::owner_all);
  }

  // The same instant again: the name is taken, and nothing replaces the first page.
  const auto again = commands::open_report_document("<!doctype html><p>2</p>");
  ASSERT_FALSE(again.ok());
  EXPECT_TRUE(again.error().starts_with("Creation du rapport : ")) << again.error();
  EXPECT_EQ(read_file(page), html);
}

TEST_F(OpenReportDocument, OpenerFailuresAreErrorsAndThePageStays) {
  home.set_opener_exit_code(1);
  EXPECT_EQ(commands::open_report_document("<!doctype html>").error(),
            "Ouverture du rapport echouee : exit code: 1");
  home.remove_opener();
  const auto missing = commands::open_report_document("<!doctype html>");
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(missing.error().starts_with("Navigateur indisponible : ")) << missing.error();
  EXPECT_TRUE(missing.error().ends_with(" (os error 2)")) << missing.error();
  // The page is written before the opener is tried, so each of the two failed calls leaves its
  // file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 2);
}

TEST_F(OpenReportDocument, ClockBefore1970WritesNoPage) {
  PinnedClock clock(-1);
  EXPECT_EQ(commands::open_report_document("<!doctype html>").error(),
            "second time provided was later than self");
  // The folder must exist for this check, as it is created before the clock is read; only the page
  // is missing.
  EXPECT_TRUE(fs::is_empty(folder()));
}

} // namespace
