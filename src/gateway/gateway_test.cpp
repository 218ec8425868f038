/*
 * Checks what the page gets from dispatch_command: the names it answers, the exact refusal texts
 * and the JSON of successful replies; the last test covers repeated_name, which guards the command
 * table. Each dispatching test first sets up a TempHome, so that commands work on a temporary home
 * folder whose file tree and opener calls can be inspected. Most replies are compared as whole
 * texts, because wording and key order are part of the answer.
 */
#include "gateway/gateway.hpp"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.hpp"
#include "platform/testing.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::testing::TempHome;

// Content that save_backup accepts, as the success test below shows; a bare `{}` is refused as
// invalid.
const std::string contenu = R"({"format":"tivoro-sauvegarde","donnees":{}})";

// An undispatched name is recorded as a failure without stopping the test, and the stand-by
// refusal lets the caller go on reading a Reply instead of an empty optional.
gateway::Reply call(std::string_view name, const json &args) {
  auto reply = gateway::dispatch_command(name, args);
  if (!reply)
    ADD_FAILURE() << name << " was not dispatched";
  return reply.value_or(gateway::Reply{false, "not dispatched"});
}

// The first list holds near misses in case, spaces and length, which must have no answer at all.
// For the real names only the presence of a reply counts: with no arguments, five of them are
// refused for a missing key.
TEST(DispatchCommand, OnlyTheSixExactNamesAreOurs) {
  TempHome home;
  const auto before = home.tree();
  for (const char *name :
       {"Save_backup", "save_backup ", " save_backup", "save_backu", "SAVE_BACKUP", "save_report",
        "open_backup_folder2", "", "plugin:updater|check"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(gateway::dispatch_command(name, json::object()).has_value());
  }
  // Compared before the second loop, because open_backup_folder needs no key and really runs
  // there.
  EXPECT_EQ(home.tree(), before);
  for (const char *name :
       {"save_backup", "save_report_csv", "save_report_pdf", "open_backup_folder",
        "open_report_document", "open_commercial_document"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(gateway::dispatch_command(name, json::object()).has_value());
  }
}

// A refusal must name the first bad key in the command's own order and come before any effect.
// With only `horodatage` given, save_backup reports `contenu`, although `motif` is missing too.
TEST(DispatchCommand, RefusesTheFirstMissingOrNonStringArgument) {
  struct Case {
    const char *name;
    std::string command;
    json args;
    std::string expected;
  };
  const Case cases[] = {
      {"nothing given", "save_backup", json::object(),
       "invalid args `contenu` for command `save_backup`: command save_backup missing required key "
       "contenu"},
      {"contenu and motif missing",
       "save_backup",
       {{"horodatage", "1"}},
       "invalid args `contenu` for command `save_backup`: command save_backup missing required key "
       "contenu"},
      {"number",
       "save_backup",
       {{"contenu", contenu}, {"horodatage", 5}, {"motif", "auto"}},
       "invalid args `horodatage` for command `save_backup`: invalid type: integer `5`, expected a "
       "string"},
      {"null is not missing",
       "save_backup",
       {{"contenu", contenu}, {"horodatage", nullptr}},
       "invalid args `horodatage` for command `save_backup`: invalid type: null, expected a "
       "string"},
      {"boolean",
       "save_report_csv",
       {{"filename", true}},
       "invalid args `filename` for command `save_report_csv`: invalid type: boolean `true`, "
       "expected a string"},
      {"float",
       "save_report_pdf",
       {{"filename", "stocks-tivoro.pdf"}, {"contentB64", 1.5}},
       "invalid args `contentB64` for command `save_report_pdf`: invalid type: floating point "
       "`1.5`, expected a string"},
      {"negative",
       "open_report_document",
       {{"html", -2}},
       "invalid args `html` for command `open_report_document`: invalid type: integer `-2`, "
       "expected a string"},
      {"array",
       "open_commercial_document",
       {{"html", json::array({"a"})}},
       "invalid args `html` for command `open_commercial_document`: invalid type: sequence, "
       "expected a string"},
      {"object",
       "open_commercial_document",
       {{"html", "<!doctype html>"}, {"reference", json::object()}},
       "invalid args `reference` for command `open_commercial_document`: invalid type: map, "
       "expected a string"},
      {"last key",
       "open_commercial_document",
       {{"html", "<!doctype html>"}, {"reference", "VTE-1"}},
       "invalid args `kind` for command `open_commercial_document`: command "
       "open_commercial_document missing required key kind"},
      {"no arguments object", "save_report_csv", nullptr,
       "invalid args `filename` for command `save_report_csv`: command save_report_csv missing "
       "required key filename"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A new home for each case keeps anything left by one from hiding or causing a difference in
    // the next.
    TempHome home;
    fs::create_directory(home.home() / "Downloads");
    // Taken after Downloads is created, so that the folder itself does not count as a change.
    const auto before = home.tree();
    const auto reply = call(c.command, c.args);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.value, c.expected);
    EXPECT_EQ(home.tree(), before);
    EXPECT_TRUE(home.opener_calls().empty());
  }
}

// The command's own error arrives as a plain JSON string, with no object around it and no "Erreur
// interne" prefix, which is kept for exceptions.
TEST(DispatchCommand, ACommandErrorIsTheBareFrenchText) {
  TempHome home;
  const auto reply = call("save_backup", {{"contenu", "{}"}, {"horodatage", "1"}, {"motif", "x"}});
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.value.dump(), R"("Contenu de sauvegarde invalide")");
}

TEST(DispatchCommand, SaveBackupAnswersPathThenDossierAndIgnoresOtherMembers) {
  TempHome home;
  // `zzz` is not a string, yet it causes no refusal: only the keys listed for the command are
  // looked up. The order of the members does not matter either.
  const json args = {
      {"zzz", 1}, {"motif", "manuelle"}, {"horodatage", "2026"}, {"contenu", contenu}};
  const auto reply = call("save_backup", args);
  ASSERT_TRUE(reply.ok) << reply.value;
  const fs::path folder = home.home() / "TIVORO Sauvegardes" / "Agriculture";
  const nlohmann::ordered_json expected = {
      {"path", platform::path_text(folder / "sauvegarde-2026.json")},
      {"dossier", platform::path_text(folder)}};
  // Comparing the dumps checks the order of the keys as well as their values.
  EXPECT_EQ(reply.value.dump(), expected.dump());
  EXPECT_TRUE(reply.value.dump().starts_with(R"({"path":)"));
}

// An opener that exits with 2 does not fail the command: the reply is still ok, the file exists
// and only `opened` is false. The Base64 text has 8 + 128 = 136 symbols, which make 34 groups of
// three bytes and need no padding.
TEST(DispatchCommand, SaveReportPdfAnswersPathThenOpened) {
  TempHome home;
  fs::create_directory(home.home() / "Downloads");
  home.set_opener_exit_code(2);
  // 102 bytes beginning with "%PDF-".
  const std::string b64 = "JVBERi0A" + std::string(128, 'A');
  const auto reply =
      call("save_report_pdf", {{"contentB64", b64}, {"filename", "stocks-tivoro.pdf"}});
  ASSERT_TRUE(reply.ok) << reply.value;
  // Checked first, because asking an iterator for its key is an error on anything but an object.
  ASSERT_TRUE(reply.value.is_object());
  EXPECT_EQ(reply.value.begin().key(), "path");
  // The path is taken from the reply itself, so this settles only the members, their order and
  // `opened`; the next check ties the path to a real file.
  EXPECT_EQ(reply.value.dump(),
            nlohmann::ordered_json({{"path", reply.value["path"]}, {"opened", false}}).dump());
  EXPECT_TRUE(fs::exists(platform::path_from_text(reply.value["path"].get<std::string>())));
}

TEST(DispatchCommand, TextAndNullResults) {
  TempHome home;
  fs::create_directory(home.home() / "Downloads");
  // Without an arguments object, the command that takes no key still runs.
  const auto folder = call("open_backup_folder", nullptr);
  EXPECT_TRUE(folder.ok);
  EXPECT_EQ(folder.value, platform::path_text(home.home() / "TIVORO Sauvegardes" / "Agriculture"));
  const auto csv = call("save_report_csv", {{"filename", "stocks-tivoro.csv"}, {"content", ""}});
  EXPECT_TRUE(csv.ok);
  EXPECT_TRUE(csv.value.is_string());
  const auto page = call("open_report_document", {{"html", "<!doctype html>"}});
  EXPECT_TRUE(page.ok);
  // A null value is a success here; only `ok` tells it from a refusal.
  EXPECT_TRUE(page.value.is_null());
  const auto document =
      call("open_commercial_document",
           {{"html", "<!doctype html>"}, {"reference", "VTE-1"}, {"kind", "Reçu"}});
  EXPECT_TRUE(document.ok);
  EXPECT_TRUE(document.value.is_null());
}

TEST(CommandTable, ARepeatedNameIsFound) {
  using Names = std::vector<std::string_view>;
  // The repeat reported is the one completed first. In the second case the scan meets the second
  // save_report_pdf at index 2, before open_report_document comes back at index 3.
  const struct {
    Names names;
    std::optional<std::string_view> expected;
  } cases[] = {
      {{"save_backup", "save_report_csv", "save_backup"}, "save_backup"},
      {{"open_report_document", "save_report_pdf", "save_report_pdf", "open_report_document"},
       "save_report_pdf"},
      // Names differ by their exact spelling only, as the dispatch compares them.
      {{"save_backup", "Save_backup", "save_backup "}, std::nullopt},
      {{"save_backup"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.names));
    EXPECT_EQ(gateway::repeated_name(c.names), c.expected);
  }
  // The table's own check runs while it compiles.
  constexpr std::string_view twice[] = {"open_backup_folder", "open_backup_folder"};
  // The cases above run the function at run time; this one proves that it also works in a constant
  // expression, as the table's check requires.
  static_assert(gateway::repeated_name(twice) == "open_backup_folder");
}

} // namespace
