/*
 * Drives the updater, resources and process plug-ins by command name and JSON arguments, as a page
 * would, and checks the {"ok":…} or {"err":…} answers. The updater fixture publishes a signed
 * package and its manifest on a loopback server. A check then yields a rid, and
 * download_and_install takes that rid with a channel on which the host records progress messages.
 * Installs end in a real file replacement, so the tests also compare the program file's bytes
 * before and after. The process test starts a real shell script and waits for the file it leaves.
 */
#include "updater/updater.hpp"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "updater/testing/fixtures.hpp"
#include "updater/testing/plugin_host.hpp"

namespace updater {
namespace {

using namespace updater::testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

class UpdaterPluginTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Must exist before the manifest is built: sign() below signs the bytes found in this file.
    write_file(root_.path() / "tivoro-quorel", "programme 2.1.6 " + std::string(200'000, 'q'));
    nlohmann::json manifest = {{"version", "2.1.6"},
                               {"notes", "Rapports plus rapides"},
                               {"pub_date", "2026-12-01T08:00:00Z"},
                               {"platforms",
                                {{"linux-x86_64",
                                  {{"url", server_.url("/tivoro-quorel?slow")},
                                   {"signature", key_.sign(root_.path() / "tivoro-quorel")}}}}}};
    write_file(root_.path() / "agriculture.json", manifest.dump());
    // Nothing listens at the first endpoint, so each offer in these tests also shows that the
    // check moves on to the second.
    host_.config = {{"endpoints",
                     {"https://127.0.0.1:" + std::to_string(dead_port()) + "/agriculture.json",
                      server_.url("/agriculture.json")}},
                    {"pubkey", key_.pubkey()},
                    {"windows", {{"installMode", "passive"}}}};
    // Kept in app_, apart from the served root_, so an install never touches the package it is
    // compared with.
    host_.program = app_.path() / "tivoro-quorel-test";
    write_file(host_.program, "programme 2.1.5");
    plugin_->setup(host_);
  }

  // Runs a check and returns the offer's rid, or -1 if the offer has none. The rid is how later
  // install and close calls name that offer.
  std::int64_t offered_rid() {
    auto answer = call(*plugin_, "check");
    EXPECT_TRUE(answer.contains("ok") && answer["ok"].is_object()) << answer.dump();
    return answer["ok"].value("rid", std::int64_t{-1});
  }

  // Declaration order matters: server_ is built from root_'s path, and plugin_, being last, is
  // destroyed first, while the host and server it uses still exist.
  TempDir root_, app_;
  LoopbackServer server_{root_.path()};
  TestKey key_;
  FakeHost host_;
  std::unique_ptr<plugin::Plugin> plugin_ = make_updater_plugin();
};

TEST_F(UpdaterPluginTest, OffersTheReleaseThenInstallsItThroughTheChannel) {
  auto answer = call(*plugin_, "check", nlohmann::json::object());
  ASSERT_TRUE(answer.contains("ok")) << answer.dump();
  auto offer = answer["ok"];
  EXPECT_EQ(offer["currentVersion"], "2.1.5");
  EXPECT_EQ(offer["version"], "2.1.6");
  EXPECT_EQ(offer["body"], "Rapports plus rapides");
  EXPECT_EQ(offer["date"], "2026-12-01T08:00:00Z");
  ASSERT_TRUE(offer["rid"].is_number_integer());

  // The channel is passed as an object holding its number, 7 here, and the same number must come
  // back on each message.
  auto installed = call(*plugin_, "download_and_install",
                        {{"onEvent", {{"__channel__", 7}}}, {"rid", offer["rid"]}});
  EXPECT_EQ(installed, nlohmann::json::parse(R"({"ok":null})"));
  EXPECT_EQ(read_file(host_.program), read_file(root_.path() / "tivoro-quorel"));
  auto messages = host_.messages();
  // Started, at least one message in between, and Finished. The assertion also keeps front() and
  // back() off an empty list.
  ASSERT_GE(messages.size(), 3u);
  for (const auto &message : messages)
    EXPECT_EQ(message["channel"], 7);
  EXPECT_EQ(messages.front()["message"]["event"], "Started");
  EXPECT_EQ(messages.back()["message"]["event"], "Finished");
  EXPECT_EQ(host_.quits, 0); // the page asks for the restart itself

  // The system now names the running image "… (deleted)": a second install still goes to the
  // program's own name.
  auto program = host_.program;
  // No file bears this longer name, which is the condition under which installed_program() cuts
  // the suffix.
  host_.program += " (deleted)";
  // Puts the old text back; otherwise the first install's bytes would satisfy the comparison
  // below. The same rid is used again, so an install does not use up its offer.
  write_file(program, "programme 2.1.5");
  EXPECT_EQ(call(*plugin_, "download_and_install",
                 {{"onEvent", {{"__channel__", 8}}}, {"rid", offer["rid"]}}),
            nlohmann::json::parse(R"({"ok":null})"));
  EXPECT_EQ(read_file(program), read_file(root_.path() / "tivoro-quorel"));
  EXPECT_FALSE(fs::exists(host_.program));
}

// Uses invoke() rather than call(), which returns only with the answer, so that the second request
// arrives while the first is still under way.
TEST_F(UpdaterPluginTest, RefusesASecondInstallWhileTheFirstRuns) {
  auto rid = offered_rid();
  Call first, second;
  plugin_->invoke("download_and_install", {{"onEvent", {{"__channel__", 1}}}, {"rid", rid}},
                  first.responder());
  plugin_->invoke("download_and_install", {{"onEvent", {{"__channel__", 2}}}, {"rid", rid}},
                  second.responder());
  EXPECT_EQ(second.get(), nlohmann::json::parse(
                              R"({"err":"Une installation de mise à jour est déjà en cours"})"));
  EXPECT_EQ(first.get(), nlohmann::json::parse(R"({"ok":null})"));
  // The refused request must leave no message on channel 2.
  for (const auto &message : host_.messages())
    EXPECT_EQ(message["channel"], 1);
  // Once the first has ended, installing is possible again.
  EXPECT_EQ(
      call(*plugin_, "download_and_install", {{"onEvent", {{"__channel__", 3}}}, {"rid", rid}}),
      nlohmann::json::parse(R"({"ok":null})"));
}

TEST_F(UpdaterPluginTest, AcceptsAnotherInstallOnceOneHasFailed) {
  auto rid = offered_rid();
  // Removed only after the check, so the offer is valid and it is the download that meets the 404.
  fs::remove(root_.path() / "tivoro-quorel");
  const nlohmann::json refused = {
      {"err", "Téléchargement de la mise à jour impossible : le serveur répond 404"}};
  // The second round must fail with the same 404 text, not with "déjà en cours": a failed install
  // gives up its hold on the updater.
  for (int channel : {1, 2})
    EXPECT_EQ(call(*plugin_, "download_and_install",
                   {{"onEvent", {{"__channel__", channel}}}, {"rid", rid}}),
              refused);
  EXPECT_EQ(read_file(host_.program), "programme 2.1.5");
}

// The resources plug-in gets no setup() and yet frees a rid handed out by plugin_, so both reach
// the same set of offers.
TEST_F(UpdaterPluginTest, RefusesUnknownUpdatesCommandsAndArguments) {
  auto rid = offered_rid();
  // The page frees the offer through the resources plug-in; a second close finds nothing.
  auto resources = make_resources_plugin();
  EXPECT_EQ(resources->name(), "resources");
  EXPECT_EQ(call(*resources, "close", {{"rid", rid}}), nlohmann::json::parse(R"({"ok":null})"));
  EXPECT_EQ(call(*resources, "close", {{"rid", rid}}),
            nlohmann::json({{"err", "Resource " + std::to_string(rid) + " not found"}}));
  EXPECT_EQ(call(*resources, "close", {{"rid", "1"}}),
            nlohmann::json({{"err", "Command plugin:resources|close needs an integer rid"}}));
  struct Case {
    const char *name, *command;
    nlohmann::json args;
    std::string expected;
  };
  // All rows run after the rid was freed. Only the well-formed request gets "Mise à jour
  // inconnue"; the two malformed ones get the argument error, so arguments are judged before the
  // rid is looked up.
  const Case cases[] = {
      {"freed update",
       "download_and_install",
       {{"onEvent", {{"__channel__", 1}}}, {"rid", rid}},
       "Mise à jour inconnue : relancez la recherche de mises à jour"},
      {"no channel", "download_and_install", {{"rid", rid}}, "Arguments de mise à jour invalides"},
      {"rid as text",
       "download_and_install",
       {{"onEvent", {{"__channel__", 1}}}, {"rid", std::to_string(rid)}},
       "Arguments de mise à jour invalides"},
      {"unknown command", "download", nlohmann::json::object(),
       "Commande inconnue du module de mise à jour : download"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(call(*plugin_, c.command, c.args), nlohmann::json({{"err", c.expected}}));
  }
  EXPECT_EQ(read_file(host_.program), "programme 2.1.5");
  // Refusals are told by the answer alone, even where the request named a valid channel.
  EXPECT_TRUE(host_.messages().empty());
}

// An unusable configuration does not stop setup(); it comes out as the answer to a later command.
TEST(UpdaterPlugin, RefusesEveryCallWhenItsConfigurationIsUnusable) {
  FakeHost host;
  host.config = {{"endpoints", {"http://127.0.0.1/agriculture.json"}}, {"pubkey", "cGs="}};
  auto plugin = make_updater_plugin();
  plugin->setup(host);
  EXPECT_EQ(call(*plugin, "check"),
            nlohmann::json::parse(R"({"err":"Configuration des mises à jour invalide"})"));
}

TEST(ProcessPlugin, StartsTheProgramAgainThenEndsTheMainLoop) {
  TempDir dir;
  FakeHost host;
  host.program = dir.path() / "programme";
  auto marker = dir.path() / "démarré";
  // Written aside then renamed, so that the marker appears whole: the test may look at any moment.
  write_file(host.program, "#!/bin/sh\necho oui > '" + marker.string() + ".part' && mv '" +
                               marker.string() + ".part' '" + marker.string() + "'\n");
  // write_file() sets no execute permission, and without it the script could not be started.
  fs::permissions(host.program, fs::perms::owner_all);
  auto plugin = make_process_plugin();
  EXPECT_EQ(plugin->name(), "process");
  plugin->setup(host);
  // As the system names a running image whose file an install has replaced.
  host.program += " (deleted)";

  EXPECT_EQ(call(*plugin, "restart"), nlohmann::json::parse(R"({"ok":null})"));
  EXPECT_EQ(host.quits, 1);
  // The script runs detached, so its marker is the only sign of it. The wait is at most 400 × 50
  // ms = 20 s.
  for (int i = 0; i < 400 && !fs::exists(marker); ++i)
    std::this_thread::sleep_for(50ms);
  EXPECT_EQ(read_file(marker), "oui\n");

  EXPECT_EQ(call(*plugin, "exit"),
            nlohmann::json::parse(R"({"err":"Commande inconnue du module de processus : exit"})"));
  host.program = dir.path() / "absent";
  auto refused = call(*plugin, "restart");
  // rfind(prefix, 0) can match only at position 0, so this is a "starts with" test; the system's
  // own error text follows and is left unchecked.
  EXPECT_EQ(refused["err"].get<std::string>().rfind("Redémarrage du logiciel impossible : ", 0),
            0u);
  EXPECT_EQ(host.quits, 1); // a failed start keeps the application running
}

} // namespace
} // namespace updater
