// The plug-ins on Windows, under wine: the offer of the manifest, the installer started and the
// application asked to end; the restart starts the program's own file again, unless an installer
// has taken over.
#include "updater/updater.hpp"

#include <gtest/gtest.h>

#include "platform/testing.hpp"
#include "updater/testing/fixtures.hpp"
#include "updater/testing/plugin_host.hpp"

namespace updater {
namespace {

using namespace updater::testing;
namespace fs = std::filesystem;

const fs::path kFixtures = QUOREL_WINDOWS_FIXTURES;

// The stand-in opener, recording its starts, as the program installed under a name with blanks.
fs::path installed_stand_in(const TempDir &dir) {
  const auto program = dir.path() / "Program Files" / "TIVORO Quorel" / "tivoro-quorel.exe";
  fs::create_directories(program.parent_path());
  fs::copy_file(kFixtures / "paquets" / "installateur.exe", program);
  return program;
}

// Each test runs in a process of its own: an installer started by one would stop the restarts
// of the next.
TEST(WindowsProcessPlugin, RestartStartsTheProgramAgainWithoutArgumentsThenEndsTheMainLoop) {
  platform::testing::TempHome home;
  TempDir dir;
  FakeHost host;
  host.program = installed_stand_in(dir);
  auto plugin = make_process_plugin();
  plugin->setup(host);
  EXPECT_EQ(call(*plugin, "restart"), nlohmann::json::parse(R"({"ok":null})"));
  EXPECT_EQ(host.quits, 1);
  EXPECT_EQ(home.opener_calls(1), std::vector<std::vector<std::string>>{{}});

  host.program = dir.path() / "absent.exe";
  auto refused = call(*plugin, "restart");
  EXPECT_EQ(refused["err"].get<std::string>().rfind("Redémarrage du logiciel impossible : ", 0), 0u)
      << refused;
  EXPECT_EQ(host.quits, 1); // a failed start keeps the application running
}

TEST(WindowsUpdaterPlugin, StartsTheInstallerAndEndsTheApplicationWhichThenDoesNotRestart) {
  platform::testing::TempHome home;
  TempDir served, programs;
  fs::copy_file(kFixtures / "paquets" / "installateur.exe", served.path() / "installateur.exe");
  LoopbackServer server(served.path());
  nlohmann::json manifest = {
      {"version", "2.1.6"},
      {"notes", "Rapports plus rapides"},
      {"platforms",
       {{"windows-x86_64",
         {{"url", server.url("/installateur.exe")},
          {"signature", read_file(kFixtures / "installateur.signature")}}}}}};
  write_file(served.path() / "agriculture.json", manifest.dump());
  FakeHost host;
  host.config = {{"endpoints",
                  {"https://127.0.0.1:" + std::to_string(dead_port()) + "/agriculture.json",
                   server.url("/agriculture.json")}},
                 {"pubkey", read_file(kFixtures / "cle-publique")},
                 {"windows", {{"installMode", "passive"}}}};
  host.program = installed_stand_in(programs);
  auto updater = make_updater_plugin();
  auto process = make_process_plugin();
  updater->setup(host);
  process->setup(host);

  auto offer = call(*updater, "check");
  ASSERT_EQ(offer["ok"]["version"], "2.1.6") << offer;
  EXPECT_EQ(call(*updater, "download_and_install",
                 {{"onEvent", {{"__channel__", 4}}}, {"rid", offer["ok"]["rid"]}}),
            nlohmann::json::parse(R"({"ok":null})"));
  // The installer replaces the program once the application has ended.
  EXPECT_EQ(host.quits_after_waiting_for(1), 1);
  EXPECT_EQ(home.opener_calls(1), std::vector<std::vector<std::string>>{{"/passive"}});
  const auto messages = host.messages();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages.front()["message"]["event"], "Started");
  EXPECT_EQ(messages.back()["message"]["event"], "Finished");

  // The page asks for the restart: the application ends, and the old program is not started.
  EXPECT_EQ(call(*process, "restart"), nlohmann::json::parse(R"({"ok":null})"));
  EXPECT_EQ(host.quits, 2);
  EXPECT_EQ(home.opener_calls().size(), 1u);
}

} // namespace
} // namespace updater
