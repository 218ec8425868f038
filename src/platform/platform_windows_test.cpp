#include <gtest/gtest.h>

#include "platform/platform.hpp"
#include "platform/testing.hpp"

namespace {

namespace fs = std::filesystem;
using platform::testing::TempHome;

// The stand-in sees its arguments as the C runtime splits the command line, as the real
// openers do; "cmd" additionally reads "&", "^", "%" and "!" itself, which must not matter.
TEST(RunOpener, EachOpenerGetsThePathAsOneArgument) {
  TempHome home;
  const fs::path plain =
      home.temp() / "dossier a & b ^ c" / platform::path_from_text("Reçu-VTE-1.html");
  const fs::path percent = home.temp() / "%PATH% !x!" / "Facture-VTE-1.html";
  struct Case {
    platform::Opener opener;
    fs::path path;
    std::vector<std::string> expected;
  };
  // The empty argument after "start" fills the place of the window title, which "start" would
  // otherwise take from a quoted path. The last row expects the bare file name, so the folder with
  // "%" and "!" must stay off the command line.
  const Case cases[] = {
      {platform::Opener::file_explorer, plain, {platform::path_text(plain)}},
      {platform::Opener::file_handler,
       plain,
       {"url.dll,FileProtocolHandler", platform::path_text(plain)}},
      {platform::Opener::command_interpreter,
       plain,
       {"/C", "start", "", platform::path_text(plain)}},
      {platform::Opener::command_interpreter, percent, {"/C", "start", "", "Facture-VTE-1.html"}},
  };
  for (const auto &c : cases) {
    fs::create_directories(c.path.parent_path());
    const auto ended = platform::run_opener(c.opener, c.path);
    ASSERT_TRUE(ended.ok()) << ended.error();
    EXPECT_TRUE(ended.value().success());
    // All cases share one TempHome and its record of calls grows, so the latest start is the last
    // entry.
    EXPECT_EQ(home.opener_calls().back(), c.expected);
  }
}

TEST(RunOpener, ReportsTheExitCodeAndAMissingProgram) {
  TempHome home;
  home.set_opener_exit_code(5);
  const auto ended = platform::run_opener(platform::Opener::file_handler, home.temp() / "x.pdf");
  ASSERT_TRUE(ended.ok()) << ended.error();
  EXPECT_EQ(ended.value().code, 5u);
  home.remove_opener();
  const auto missing = platform::run_opener(platform::Opener::file_handler, home.temp() / "x.pdf");
  ASSERT_FALSE(missing.ok());
  // Windows error 2 means file not found. Only the ending is compared, since the system's text
  // before it can vary with the language.
  EXPECT_TRUE(missing.error().ends_with(" (os error 2)")) << missing.error();
}

} // namespace
