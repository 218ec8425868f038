/*
 * Drives a real Router with a real access authority, two recording plug-ins and a small command
 * handler. Harness wires them together; its call() sends one name through the router, checks that
 * exactly one envelope came back and returns it parsed. The recorded calls then show which side
 * was reached, or that neither was.
 */
#include "shell/router.hpp"

#include <gtest/gtest.h>

#include "app/grant.hpp"

namespace {

nlohmann::json envelope(const std::string &text) { return nlohmann::json::parse(text); }

// Records the calls it receives and answers with what the test chose.
class RecordingPlugin final : public plugin::Plugin {
public:
  explicit RecordingPlugin(std::string name) : name_(std::move(name)) {}
  std::string_view name() const override { return name_; }
  void setup(plugin::Host &) override {}
  void invoke(std::string_view command, const nlohmann::json &args,
              plugin::Responder responder) override {
    calls.push_back(std::string(command));
    last_args = args;
    // Answers twice on purpose: Harness::call expects a single envelope, so every granted call
    // made through it also checks that the rejection is dropped.
    responder.resolve({{"commande", std::string(command)}});
    responder.reject("second answer, never seen");
  }
  std::vector<std::string> calls;
  nlohmann::json last_args;

private:
  std::string name_;
};

struct Harness {
  // The grant takes the defaults of updater and core:window, but only allow-restart of process. So
  // "exit" stays refused although the process manifest has it in its default set, and the window
  // title is granted without any plug-in here to serve it.
  app::AccessAuthority authority = app::build_access_authority(R"({
    "grant": {"windows": ["main"], "local": true,
              "permissions": ["updater:default", "process:allow-restart", "core:window:default"]},
    "manifests": {
      "updater": {"commands": ["check"], "default": ["allow-check"]},
      "process": {"commands": ["exit", "restart"], "default": ["allow-exit", "allow-restart"]},
      "core:window": {"commands": ["title"], "default": ["allow-title"]}}})");
  std::vector<std::unique_ptr<plugin::Plugin>> plugins;
  // Borrowed from the plugins vector, which owns the objects. The router refers to that vector and
  // its callbacks capture this, so a Harness must stay where it was built.
  RecordingPlugin *updater, *process;
  std::vector<std::string> commands;
  std::unique_ptr<shell::Router> router;

  Harness() {
    plugins.push_back(std::make_unique<RecordingPlugin>("updater"));
    plugins.push_back(std::make_unique<RecordingPlugin>("process"));
    updater = static_cast<RecordingPlugin *>(plugins[0].get());
    process = static_cast<RecordingPlugin *>(plugins[1].get());
    router = std::make_unique<shell::Router>(
        [this](std::string_view name) {
          return authority.allows(name, "main", app::PageContext::local);
        },
        plugins,
        [this](std::string_view name, const nlohmann::json &) -> std::optional<gateway::Reply> {
          commands.push_back(std::string(name));
          if (name == "save_backup") {
            // "path" before "dossier" is not alphabetical, so a sorted envelope would differ from
            // the expected text.
            nlohmann::ordered_json value;
            value["path"] = "/tmp/b.json";
            value["dossier"] = "/tmp";
            return gateway::Reply{true, value};
          }
          if (name == "open_backup_folder")
            return gateway::Reply{false, "Dossier introuvable : é"};
          return std::nullopt;
        });
  }

  nlohmann::json call(std::string_view name, nlohmann::json args = nlohmann::json::object()) {
    std::vector<std::string> answers;
    // The callback writes to a local vector. This holds because the recording plug-ins and the
    // handler answer before handle returns; a plug-in answering later would need another helper.
    router->handle(name, args, [&](std::string text) { answers.push_back(std::move(text)); });
    EXPECT_EQ(answers.size(), 1u) << name;
    return answers.empty() ? nlohmann::json() : envelope(answers[0]);
  }
};

} // namespace

TEST(Router, RoutesGrantedPluginCallsToTheirPluginWithTheirArguments) {
  Harness h;
  const nlohmann::json args = {{"onEvent", {{"__channel__", 3}}}, {"rid", 7}};
  EXPECT_EQ(h.call("plugin:updater|check", args),
            (nlohmann::json{{"ok", {{"commande", "check"}}}}));
  EXPECT_EQ(h.updater->calls, std::vector<std::string>{"check"});
  EXPECT_EQ(h.updater->last_args, args);
  EXPECT_EQ(h.call("plugin:process|restart")["ok"]["commande"], "restart");
  EXPECT_TRUE(h.commands.empty());
}

TEST(Router, RefusesPluginCallsOutsideTheGrantBeforeThePluginSeesThem) {
  Harness h;
  struct Case {
    const char *name, *expected;
  };
  // The first three fail at the grant: a command left out of it, one absent from the manifest, and
  // a name without a command. The last passes the grant, then finds no plug-in named "window".
  const Case cases[] = {
      {"plugin:process|exit", "Command plugin:process|exit not allowed by the permission grant"},
      {"plugin:updater|install",
       "Command plugin:updater|install not allowed by the permission grant"},
      {"plugin:updater", "Command plugin:updater not allowed by the permission grant"},
      {"plugin:window|title",
       "Command plugin:window|title is granted but not available in this application"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(h.call(c.name), (nlohmann::json{{"err", c.expected}}));
  }
  // A refusal must come before invoke, and a refused plug-in name must not fall through to the
  // command handler.
  EXPECT_TRUE(h.updater->calls.empty());
  EXPECT_TRUE(h.process->calls.empty());
  EXPECT_TRUE(h.commands.empty());
}

TEST(Router, HandsOtherNamesToTheCommandHandlerWithoutTheGrant) {
  Harness h;
  // Member order of a command's result is kept.
  const std::string ok = [&] {
    std::string text;
    // Takes the raw text instead of using call(), whose parsing into nlohmann::json would sort the
    // members and hide their order.
    h.router->handle("save_backup", {}, [&](std::string t) { text = std::move(t); });
    return text;
  }();
  EXPECT_EQ(ok, R"({"ok":{"path":"/tmp/b.json","dossier":"/tmp"}})");
  EXPECT_EQ(h.call("open_backup_folder"), (nlohmann::json{{"err", "Dossier introuvable : é"}}));
  EXPECT_EQ(h.call("inconnue"), (nlohmann::json{{"err", "Command inconnue not found"}}));
  // The unknown name is recorded too: the handler itself decides that it is not one of its
  // commands.
  EXPECT_EQ(h.commands,
            (std::vector<std::string>{"save_backup", "open_backup_folder", "inconnue"}));
}

TEST(PluginTarget, SplitsNamespaceAndCommand) {
  EXPECT_EQ(shell::plugin_target("save_backup"), std::nullopt);
  const auto target = shell::plugin_target("plugin:updater|download_and_install");
  ASSERT_TRUE(target);
  EXPECT_EQ(target->plugin, "updater");
  EXPECT_EQ(target->command, "download_and_install");
}
