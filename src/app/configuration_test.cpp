/*
 * Pins the built-in configuration, the package information and the command grant to their expected
 * values, and checks that malformed input is refused. Tests of the built-in values read one shared
 * context, built on first use and constant afterwards, so their order does not matter. The refusal
 * tests pass small documents or strings straight to the parsers and to build_access_authority. A
 * deliberate change to the configuration or to the grant has to be repeated in the literals here.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <sodium.h>

#include "app/context.hpp"

namespace {

const app::ApplicationContext &context() {
  // The local static is built on the first call and reused by later ones. If building throws, it
  // stays uninitialised and the next test that calls context() tries again, so one bad setting can
  // fail many tests.
  static const auto built = app::build_application_context({});
  return built;
}

} // namespace

TEST(Configuration, DescribesTheOneMainWindow) {
  const auto &config = context().config;
  EXPECT_EQ(config.product_name, "TIVORO Quorel");
  EXPECT_EQ(config.version, "2.1.5");
  EXPECT_EQ(config.identifier, "com.tivoro.zemal.quorel");
  // A fatal assertion, because windows[0] below would be out of range on an empty list.
  ASSERT_EQ(config.windows.size(), 1u);
  const auto &window = config.windows[0];
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.url, "index.html");
  EXPECT_EQ(window.title, "TIVORO Quorel");
  // Widths and heights are doubles, but whole numbers of this size are held exactly, so plain
  // equality is enough.
  EXPECT_EQ(window.width, 1440);
  EXPECT_EQ(window.height, 900);
  EXPECT_EQ(window.min_width, 1000);
  EXPECT_EQ(window.min_height, 700);
  EXPECT_TRUE(window.center);
  // The key must be there and hold null: at() throws when it is absent, so dropping the setting
  // fails the test as surely as giving it a value.
  EXPECT_TRUE(config.security.at("contentSecurityPolicy").is_null());
  EXPECT_EQ(config.security.at("freezePrototype"), false);
  EXPECT_EQ(config.dev_url.host, "127.0.0.1");
  EXPECT_EQ(config.dev_url.port, 1420);
  EXPECT_EQ(config.frontend_dist, "../dist");
  // The order of the icons counts too, since parse_configuration appends them in document order
  // and vectors compare element by element.
  EXPECT_EQ(config.bundle_icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                           "icons/128x128@2x.png", "icons/icon.ico",
                                                           "icons/icon.icns"}));
}

TEST(Configuration, UpdaterEntryHasExactlyEndpointsKeyAndInstallMode) {
  const auto &plugins = context().config.plugins;
  ASSERT_EQ(plugins.size(), 1u);
  const auto &updater = plugins.at("updater");
  std::vector<std::string> keys;
  // nlohmann::json keeps object keys sorted, so the names arrive in alphabetical order whatever
  // their order in the document, and the expected list must be sorted as well.
  for (const auto &[key, value] : updater.items())
    keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"endpoints", "pubkey", "windows"}));
  // The inner pair starts with a string, so the library reads the braces as the object
  // {"installMode": "passive"}. Comparing whole values also rejects an extra key beside it.
  EXPECT_EQ(updater.at("windows"), nlohmann::json({{"installMode", "passive"}}));

  const auto endpoints = updater.at("endpoints").get<std::vector<std::string>>();
  // Exactly two are required before the indexing below. Their order matters, as each position is
  // matched with its own path ending.
  ASSERT_EQ(endpoints.size(), 2u);
  for (const auto &endpoint : endpoints)
    EXPECT_TRUE(endpoint.starts_with("https://")) << endpoint;
  EXPECT_TRUE(endpoints[0].ends_with("/TIVORO-TELECHARGEMENTS/mises-a-jour/agriculture.json"));
  EXPECT_TRUE(
      endpoints[1].ends_with("/Tivoro/TIVORO-TELECHARGEMENTS/main/mises-a-jour/agriculture.json"));

  // The key is the Base64 text of a whole minisign public-key file: comment line, then key line.
  const auto pubkey = updater.at("pubkey").get<std::string>();
  // 152 Base64 characters decode to at most 152 / 4 * 3 = 114 bytes, so a buffer as long as the
  // text has room to spare.
  ASSERT_EQ(pubkey.size(), 152u);
  std::string file(pubkey.size(), '\0');
  std::size_t length = 0;
  // The first null means that no characters are skipped, so a line break inside the text is an
  // error. The null end pointer makes the call fail unless the whole text is consumed. The variant
  // is the standard alphabet with padding.
  ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char *>(file.data()), file.size(),
                              pubkey.c_str(), pubkey.size(), nullptr, &length, nullptr,
                              sodium_base64_VARIANT_ORIGINAL),
            0);
  // Cuts off the unused zero bytes, so the searches below and any failure message see only the
  // decoded text.
  file.resize(length);
  EXPECT_TRUE(file.starts_with("untrusted comment: ")) << file;
  // A minisign key begins with the algorithm letters "Ed", which Base64 writes as "RW". The
  // newline in the pattern ties them to the start of a line after the comment.
  EXPECT_NE(file.find("\nRW"), std::string::npos) << file;
}

TEST(Configuration, RefusesAMalformedDocument) {
  // Broken JSON syntax raises the JSON library's own exception, which derives from std::exception
  // and not from std::runtime_error, hence the wider type here.
  EXPECT_THROW(app::parse_configuration("{"), std::exception);
  // This document is valid JSON and its product name is read without trouble; the throw comes from
  // the next required setting, "version".
  EXPECT_THROW(app::parse_configuration(R"({"productName": "x"})"), std::runtime_error);
  // Each address fails at a different check: the scheme prefix, the empty host, a port below 1, a
  // port above 65535, and a port with a character left over after its digits.
  for (const char *address : {"https://127.0.0.1:1420/", "http://:1420/", "http://127.0.0.1:0/",
                              "http://127.0.0.1:99999/", "http://127.0.0.1:14x/"}) {
    SCOPED_TRACE(address);
    EXPECT_THROW(app::parse_dev_address(address), std::runtime_error);
  }
}

TEST(PackageInformation, NamesTheProductAndItsVersion) {
  const auto &package = context().package;
  EXPECT_EQ(package.name, "TIVORO Quorel");
  EXPECT_EQ(package.version, (app::SemanticVersion{2, 1, 5}));
  EXPECT_EQ(package.authors, "TIVORO ZEMAL");
  EXPECT_EQ(package.description, "TIVORO Quorel Desktop");
  EXPECT_EQ(package.package_name, "tivoro-quorel");
}

// config/quorel.json is the one source of the version: the build takes it from there for the
// project (and so for the updater's running version), start-up for the context.
TEST(PackageInformation, HasTheVersionOfTheConfigurationAndOfTheBuild) {
  EXPECT_EQ(context().config.version, QUOREL_VERSION);
  // Both sides are compared as parsed numbers, while the line above compares the version as text,
  // so the two forms are each tied to the build's value.
  EXPECT_EQ(context().package.version, app::parse_semantic_version(QUOREL_VERSION));
}

TEST(SemanticVersion, ReadsOnlyThreePlainNumbers) {
  // Shows that parts of several digits and a lone zero are accepted, which sets the limit of the
  // leading-zero refusal below.
  EXPECT_EQ(app::parse_semantic_version("10.0.31"), (app::SemanticVersion{10, 0, 31}));
  // In turn: empty text, two parts, four parts, a letter, a leading zero, a suffix, a minus sign
  // and an empty middle part.
  for (const char *bad :
       {"", "2.1", "2.1.5.0", "2.1.x", "02.1.5", "2.1.5-beta", "-2.1.5", "2..5"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(app::parse_semantic_version(bad), std::runtime_error);
  }
}

TEST(Grant, AllowsExactlyTheNinetySevenCommandsOfTheMainWindow) {
  // The names stand in ascending order because they are compared position by position with the
  // order in which allowed() is iterated. A new command must go in at its sorted place, and the
  // count below must change with it.
  const std::vector<std::string> expected = {"plugin:app|bundle_type",
                                             "plugin:app|identifier",
                                             "plugin:app|name",
                                             "plugin:app|register_listener",
                                             "plugin:app|remove_listener",
                                             "plugin:app|supports_multiple_windows",
                                             "plugin:app|ui_toolkit_version",
                                             "plugin:app|version",
                                             "plugin:event|emit",
                                             "plugin:event|emit_to",
                                             "plugin:event|listen",
                                             "plugin:event|unlisten",
                                             "plugin:image|from_bytes",
                                             "plugin:image|from_path",
                                             "plugin:image|new",
                                             "plugin:image|rgba",
                                             "plugin:image|size",
                                             "plugin:menu|append",
                                             "plugin:menu|create_default",
                                             "plugin:menu|get",
                                             "plugin:menu|insert",
                                             "plugin:menu|is_checked",
                                             "plugin:menu|is_enabled",
                                             "plugin:menu|items",
                                             "plugin:menu|new",
                                             "plugin:menu|popup",
                                             "plugin:menu|prepend",
                                             "plugin:menu|remove",
                                             "plugin:menu|remove_at",
                                             "plugin:menu|set_accelerator",
                                             "plugin:menu|set_as_app_menu",
                                             "plugin:menu|set_as_help_menu_for_nsapp",
                                             "plugin:menu|set_as_window_menu",
                                             "plugin:menu|set_as_windows_menu_for_nsapp",
                                             "plugin:menu|set_checked",
                                             "plugin:menu|set_enabled",
                                             "plugin:menu|set_icon",
                                             "plugin:menu|set_text",
                                             "plugin:menu|text",
                                             "plugin:path|basename",
                                             "plugin:path|dirname",
                                             "plugin:path|extname",
                                             "plugin:path|is_absolute",
                                             "plugin:path|join",
                                             "plugin:path|normalize",
                                             "plugin:path|resolve",
                                             "plugin:path|resolve_directory",
                                             "plugin:process|restart",
                                             "plugin:resources|close",
                                             "plugin:tray|get_by_id",
                                             "plugin:tray|new",
                                             "plugin:tray|remove_by_id",
                                             "plugin:tray|set_icon",
                                             "plugin:tray|set_icon_as_template",
                                             "plugin:tray|set_icon_with_as_template",
                                             "plugin:tray|set_menu",
                                             "plugin:tray|set_show_menu_on_left_click",
                                             "plugin:tray|set_temp_dir_path",
                                             "plugin:tray|set_title",
                                             "plugin:tray|set_tooltip",
                                             "plugin:tray|set_visible",
                                             "plugin:updater|check",
                                             "plugin:updater|download",
                                             "plugin:updater|download_and_install",
                                             "plugin:updater|install",
                                             "plugin:webview|get_all_webviews",
                                             "plugin:webview|internal_toggle_devtools",
                                             "plugin:webview|webview_position",
                                             "plugin:webview|webview_size",
                                             "plugin:window|activity_name",
                                             "plugin:window|available_monitors",
                                             "plugin:window|current_monitor",
                                             "plugin:window|cursor_position",
                                             "plugin:window|get_all_windows",
                                             "plugin:window|inner_position",
                                             "plugin:window|inner_size",
                                             "plugin:window|internal_toggle_maximize",
                                             "plugin:window|is_always_on_top",
                                             "plugin:window|is_closable",
                                             "plugin:window|is_decorated",
                                             "plugin:window|is_enabled",
                                             "plugin:window|is_focused",
                                             "plugin:window|is_fullscreen",
                                             "plugin:window|is_maximizable",
                                             "plugin:window|is_maximized",
                                             "plugin:window|is_minimizable",
                                             "plugin:window|is_minimized",
                                             "plugin:window|is_resizable",
                                             "plugin:window|is_visible",
                                             "plugin:window|monitor_from_point",
                                             "plugin:window|outer_position",
                                             "plugin:window|outer_size",
                                             "plugin:window|primary_monitor",
                                             "plugin:window|scale_factor",
                                             "plugin:window|scene_identifier",
                                             "plugin:window|theme",
                                             "plugin:window|title"};
  // Checks the list above rather than the program: a line lost or added by mistake in an edit
  // stops the test before the authority is examined.
  ASSERT_EQ(expected.size(), 97u);

  const auto &authority = context().authority;
  std::vector<std::string> allowed;
  for (const auto &[name, grants] : authority.allowed()) {
    allowed.push_back(name);
    // Fatal, since grants[0] is read next. It also means that a command granted twice fails, even
    // if both grants are alike.
    ASSERT_EQ(grants.size(), 1u) << name;
    // The pattern must be the literal "main"; a wider pattern that also matched this window would
    // fail.
    EXPECT_EQ(grants[0].window_patterns, std::vector<std::string>{"main"}) << name;
    EXPECT_EQ(grants[0].context, app::PageContext::local) << name;
  }
  // Vector equality works in both directions, so a command granted beyond the list fails just as a
  // missing one does.
  EXPECT_EQ(allowed, expected);
  // This flag does not make allows() accept names without the "plugin:" prefix: the next test
  // expects "save_backup" to be refused.
  EXPECT_FALSE(authority.checks_application_commands());
}

TEST(Grant, RefusesWhatTheMainWindowWasNotGiven) {
  const auto &authority = context().authority;
  const auto local = app::PageContext::local;
  // Two accepted commands come first, so the refusals below cannot pass merely because the
  // authority refuses everything.
  EXPECT_TRUE(authority.allows("plugin:process|restart", "main", local));
  EXPECT_TRUE(authority.allows("plugin:updater|download_and_install", "main", local));
  // "plugin:process|exit" has permissions in its manifest but is not granted. "plugin:updater|"
  // and "plugin:updater|check|x" are a shortened and a lengthened form of a granted name, so
  // matching by prefix would be noticed; "inconnu" is a namespace without a manifest.
  for (const char *refused :
       {"plugin:process|exit", "plugin:window|set_title", "plugin:window|close",
        "plugin:webview|print", "plugin:app|exit", "plugin:app|default_window_icon", "save_backup",
        "plugin:updater|", "plugin:updater|check|x", "plugin:inconnu|check"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(authority.allows(refused, "main", local));
  }
  // The command is one granted to "main" in the local context. Each of these two lines changes a
  // single condition, first the page context and then the window label, so each condition is shown
  // to matter by itself.
  EXPECT_FALSE(authority.allows("plugin:updater|check", "main", app::PageContext::remote));
  EXPECT_FALSE(authority.allows("plugin:updater|check", "autre", local));
}

TEST(Grant, ManifestsCoverTheTwelveNamespacesWithAllowAndDenyPermissions) {
  const auto &manifests = context().authority.manifests();
  std::vector<std::string> namespaces;
  for (const auto &[ns, manifest] : manifests)
    namespaces.push_back(ns);
  // The comparison depends on the iteration order of manifests(), with "core" ahead of the longer
  // "core:" names, so a new namespace belongs at its sorted place.
  EXPECT_EQ(namespaces,
            (std::vector<std::string>{"core", "core:app", "core:event", "core:image", "core:menu",
                                      "core:path", "core:resources", "core:tray", "core:webview",
                                      "core:window", "process", "updater"}));
  const auto process = manifests.at("process").permissions();
  // Each command yields its allow permission and then its deny permission, with the commands kept
  // in order: exit first, then restart.
  EXPECT_EQ(process,
            (std::vector<std::string>{"allow-exit", "deny-exit", "allow-restart", "deny-restart"}));
  const auto window = manifests.at("core:window").permissions();
  // Permission names use hyphens where command names use underscores: the command get_all_windows
  // is granted by "allow-get-all-windows".
  EXPECT_NE(std::find(window.begin(), window.end(), "allow-get-all-windows"), window.end());
}

TEST(Grant, RefusesAPermissionThatNamesNothing) {
  // The namespace "process" exists and its default resolves, but it has no command "fly". Building
  // must stop there, so a misspelt permission cannot silently grant nothing.
  const char *document = R"({"grant": {"windows": ["main"], "local": true,
      "permissions": ["process:allow-fly"]},
    "manifests": {"process": {"commands": ["exit", "restart"], "default": ["allow-exit"]}}})";
  EXPECT_THROW(app::build_access_authority(document), std::runtime_error);
  // The default set of "a" contains itself, so expanding it naively would never finish. The test
  // requires an exception in place of endless recursion.
  const char *looping = R"({"grant": {"windows": ["main"], "local": true,
      "permissions": ["a:default"]},
    "manifests": {"a": {"commands": [], "default": ["a:default"]}}})";
  EXPECT_THROW(app::build_access_authority(looping), std::runtime_error);
}
